#pragma once
// Sizes a screen-space canvas for the screen it is shown on. Scaled with the screen, the canvas is laid out
// for a reference resolution given for landscape; on a portrait screen the reference is turned with it
// (width and height swapped) and the portrait match applies.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

template <typename T>
class TypeBuilder;

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
constexpr EnumRange<ScaleMode> EnumRangeOf(ScaleMode) {
    return {ScaleMode::ConstantPixelSize, ScaleMode::ScaleWithScreenSize};
}

class CanvasScaler final : public Component {
public:
    static void Reflect(TypeBuilder<CanvasScaler>& type);

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Pixels per canvas unit at constant pixel size. [Limit: finite, > 0; otherwise 1]
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{1920.0f, 1080.0f}; // [Limit: each finite, > 0; otherwise 1920 by 1080]
    // 0 follows the screen's width, 1 its height, in between a blend of both (in log space).
    // [Limit: 0 to 1, clamped; 0.5 when not finite]
    float landscapeMatch = 0.5f;
    float portraitMatch = 0.5f;

    // Pixels per canvas unit for a screen of this size; always finite and above zero.
    float ScaleFor(glm::ivec2 screenSize) const;
};

} // namespace engine
