/*
 * Reads the alignment as a cell in a three by three grid, row by row: 5 is column 2, row 1, giving
 * placements 1 and 0.5.
 */
#include "engine/ui/Text.h"

#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

float Text::HorizontalPlacement() const {
    const int column = static_cast<int>(alignment) % 3;
    return column < 0 ? 0.5f : 0.5f * static_cast<float>(column);
}

float Text::VerticalPlacement() const {
    const int row = static_cast<int>(alignment) / 3;
    // Values from 9 up are centred vertically.
    return row < 0 || row > 2 ? 0.5f : 0.5f * static_cast<float>(row);
}

} // namespace engine
