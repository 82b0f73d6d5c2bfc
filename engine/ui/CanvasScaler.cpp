/*
 * Works out pixels per canvas unit from the screen's size or from a fixed factor. Settings that
 * cannot be used are replaced while computing and the fields stay as they are, so the result is
 * finite and never below the smallest scale.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/data/reflection/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kSmallestScale = 1e-4f;

float Positive(float value, float fallback) {
    return std::isfinite(value) && value > 0.0f ? value : fallback;
}
} // namespace

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) {
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("landscapeMatch", &CanvasScaler::landscapeMatch)
        .Field("portraitMatch", &CanvasScaler::portraitMatch);
}

float CanvasScaler::ScaleFor(glm::ivec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return std::max(Positive(scaleFactor, 1.0f), kSmallestScale);
    }
    const bool portrait = screenSize.y > screenSize.x;
    glm::vec2 reference(Positive(referenceResolution.x, 1920.0f), Positive(referenceResolution.y, 1080.0f));
    if (portrait) {
        std::swap(reference.x, reference.y);
    }
    const float match = portrait ? portraitMatch : landscapeMatch;
    const float blend = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
    // Averaging logarithms makes doubling one side and halving the other cancel out. A 3840 by
    // 1080 screen against 1920 by 1080 gives 1 and 0; a blend of 0.5 then yields 2^0.5, about
    // 1.41.
    const float logWidth = std::log2(static_cast<float>(std::max(screenSize.x, 1)) / reference.x);
    const float logHeight = std::log2(static_cast<float>(std::max(screenSize.y, 1)) / reference.y);
    const float scale = std::exp2(logWidth + (logHeight - logWidth) * blend);
    return std::max(scale, kSmallestScale);
}

} // namespace engine
