/*
 * Keeps the alpha as it was set, even out of range, and limits it only when it is read for
 * drawing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/data/reflection/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha).Operation("SetAlpha", &CanvasGroup::SetAlpha);
}

void CanvasGroup::SetAlpha(float value) {
    alpha = value;
}

float CanvasGroup::ShownAlpha() const {
    // Tested first because clamp would let NaN through.
    return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

} // namespace engine
