/*
 * Keeps the screen at least one pixel wide and high.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(glm::ivec2 size) {
    size_ = {std::max(size.x, 1), std::max(size.y, 1)};
}

} // namespace engine
