/*
 * Turns an image's fill settings into the polygon to draw. The fill is limited first; nothing and
 * a full rectangle are settled early, and only a partial fill reaches the chosen method. Straight
 * fills give a narrower or lower rectangle, radial ones a fan from the centre that follows the
 * rectangle's edge.
 */
#include "engine/ui/Image.h"

#include "engine/data/reflection/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTau = 6.28318530717958647692f;

// Where a ray from the rectangle's centre at this angle leaves the rectangle.
glm::vec2 EdgePoint(const UiRect& rect, float angle) {
    const glm::vec2 half = rect.size * 0.5f;
    const glm::vec2 direction(std::cos(angle), std::sin(angle));
    float reach = INFINITY;
    // An axis the ray hardly moves along sets no limit, which avoids dividing by zero. Sine and
    // cosine are never both this small, so the other axis bounds the reach.
    if (std::fabs(direction.x) > 1e-7f) {
        reach = std::min(reach, half.x / std::fabs(direction.x));
    }
    if (std::fabs(direction.y) > 1e-7f) {
        reach = std::min(reach, half.y / std::fabs(direction.y));
    }
    return rect.Center() + direction * reach;
}

void AddRectangle(FillShape& shape, glm::vec2 low, glm::vec2 high) {
    shape.points[0] = low;
    shape.points[1] = {high.x, low.y};
    shape.points[2] = high;
    shape.points[3] = {low.x, high.y};
    shape.count = 4;
}

// Uses at most seven of the eight points: centre, start, four corners and end. On a square, origin
// 0 clockwise at 0.25 starts at the bottom middle, passes the lower left corner and ends at the
// left middle, a quarter of the area.
void AddRadial(FillShape& shape, const UiRect& rect, int origin, bool clockwise, float fill) {
    // Bottom, right, top, left: a quarter turn each, counter-clockwise from straight down.
    const float startAngle = kTau * 0.75f + static_cast<float>(origin & 3) * kTau / 4.0f;
    const float sweep = (clockwise ? -1.0f : 1.0f) * fill * kTau;
    shape.points[0] = rect.Center();
    shape.points[1] = EdgePoint(rect, startAngle);
    shape.count = 2;
    // The corners passed on the way, then the end point.
    const glm::vec2 half = rect.size * 0.5f;
    const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                                   std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
    float passed[4];
    int passedCount = 0;
    for (float corner : cornerAngles) {
        // The corner's angle measured along the sweep from the start, in 0..2pi.
        float along = (corner - startAngle) * (clockwise ? -1.0f : 1.0f);
        // fmod keeps the sign of its input, so negative angles need a full turn added.
        along = std::fmod(along, kTau);
        if (along < 0.0f) {
            along += kTau;
        }
        // A corner exactly at the start or end is left out, since that edge point is already
        // added.
        if (along > 0.0f && along < std::fabs(sweep)) {
            // Kept in sweep order as they come: four at most.
            int at = passedCount++;
            for (; at > 0 && passed[at - 1] > along; --at) {
                passed[at] = passed[at - 1];
            }
            passed[at] = along;
        }
    }
    for (int i = 0; i < passedCount; ++i) {
        shape.points[shape.count++] = EdgePoint(rect, startAngle + (clockwise ? -passed[i] : passed[i]));
    }
    shape.points[shape.count++] = EdgePoint(rect, startAngle + sweep);
}

} // namespace

// Shoelace sum over the outline. The sign depends on the winding, which is reversed for clockwise
// sweeps, so it is dropped; an empty shape gives 0.
float FillShape::Area() const {
    float twice = 0.0f;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount);
}

float Image::ShownFill() const {
    if (type != ImageType::Filled) {
        return 1.0f;
    }
    if (std::isnan(fillAmount)) {
        return 0.0f;
    }
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

FillShape Image::ShapeIn(const UiRect& rect) const {
    FillShape shape;
    const float fill = ShownFill();
    if (fill <= 0.0f) {
        return shape;
    }
    const glm::vec2 low = rect.min;
    const glm::vec2 high = rect.Max();
    // Also serves simple images, whose fill is 1. A full radial sweep would end where it began, so
    // it is drawn as a plain rectangle.
    if (fill >= 1.0f) {
        AddRectangle(shape, low, high);
        return shape;
    }
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        const float width = rect.size.x * fill;
        // Only the lowest bit counts, so origin 2 acts as 0. With width 200 and fill 0.25, origin
        // 1 keeps the rightmost 50 units.
        if ((fillOrigin & 1) == 0) {
            AddRectangle(shape, low, {low.x + width, high.y});
        } else {
            AddRectangle(shape, {high.x - width, low.y}, high);
        }
        break;
    }
    case FillMethod::Vertical: {
        const float height = rect.size.y * fill;
        if ((fillOrigin & 1) == 0) {
            AddRectangle(shape, low, {high.x, low.y + height});
        } else {
            AddRectangle(shape, {low.x, high.y - height}, high);
        }
        break;
    }
    case FillMethod::Radial360:
        AddRadial(shape, rect, fillOrigin, fillClockwise, fill);
        break;
    }
    return shape;
}

} // namespace engine
