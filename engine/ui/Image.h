#pragma once
// A coloured rectangle, whole or filled to a fraction: bars, masks and button faces. The fill amount is
// kept as given; it is shown clamped to 0..1, and an undefined fill (not a number) shows nothing.
#include "engine/core/EnumRange.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <cstdint>

namespace engine {

enum class ImageType : int32_t { Simple = 0, Filled = 1 };
constexpr EnumRange<ImageType> EnumRangeOf(ImageType) {
    return {ImageType::Simple, ImageType::Filled};
}
// Horizontal: origin 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top,
// 3 left, sweeping clockwise or not.
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };
constexpr EnumRange<FillMethod> EnumRangeOf(FillMethod) {
    return {FillMethod::Horizontal, FillMethod::Radial360};
}

// The drawn part of an image: a fan of triangles around points[0], in the element's own space.
struct FillShape {
    std::array<glm::vec2, 8> points{};
    int count = 0;

    float Area() const;
};

class Image final : public Graphic {
public:
    static void Reflect(TypeBuilder<Image>& type);

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f; // [Limit: shown within 0 to 1; not a number shows nothing]

    // The fraction that is drawn: fillAmount within 0..1, 0 when it is not a number; 1 for simple images.
    float ShownFill() const;
    FillShape ShapeIn(const UiRect& rect) const;
};

} // namespace engine
