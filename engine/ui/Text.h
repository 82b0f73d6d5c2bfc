#pragma once
// A text label: the text, its size in canvas units and where in its rectangle it sits. Labels let touches
// through unless they are made raycast targets.
#include "engine/core/EnumRange.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace engine {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
constexpr EnumRange<TextAnchor> EnumRangeOf(TextAnchor) {
    return {TextAnchor::UpperLeft, TextAnchor::LowerRight};
}

class Text final : public Graphic {
public:
    static void Reflect(TypeBuilder<Text>& type);

    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f; // canvas units. [Limit: > 0; otherwise the text is not drawn]
    TextAnchor alignment = TextAnchor::MiddleCenter;

    // 0 left (or top), 0.5 centre, 1 right (or bottom), within the rectangle.
    float HorizontalPlacement() const;
    float VerticalPlacement() const;
};

} // namespace engine
