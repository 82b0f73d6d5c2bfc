// What part of an image is shown for a fill amount.
#include "engine/ui/Image.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ImageFillTest, ShownFillIsClampedAndUndefinedShowsEmpty) {
    struct Case {
        float fill;
        float shown;
    };
    const Case cases[] = {
        {-0.25f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f},     {1.0f, 1.0f},
        {1.75f, 1.0f},  {NAN, 0.0f},  {INFINITY, 1.0f}, {-INFINITY, 0.0f},
    };
    Image image;
    image.type = ImageType::Filled;
    for (const Case& c : cases) {
        image.fillAmount = c.fill;
        EXPECT_EQ(image.ShownFill(), c.shown) << c.fill;
        // The amount itself is kept as given.
        EXPECT_TRUE(image.fillAmount == c.fill || (std::isnan(c.fill) && std::isnan(image.fillAmount)));
    }
}

TEST(ImageFillTest, SimpleImageIsAlwaysWhole) {
    Image image;
    image.fillAmount = NAN;
    EXPECT_EQ(image.ShownFill(), 1.0f);
}

TEST(ImageFillTest, FilledAreaIsTheFractionOfTheRectangle) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float fill;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.5f}, {FillMethod::Horizontal, 1, true, 0.3f},
        {FillMethod::Vertical, 0, true, 0.75f},  {FillMethod::Vertical, 1, true, 0.1f},
        {FillMethod::Radial360, 0, true, 0.5f},  {FillMethod::Radial360, 2, false, 0.25f},
        {FillMethod::Radial360, 3, true, 0.75f}, {FillMethod::Radial360, 1, true, 1.0f},
    };
    const UiRect rect{{-100.0f, -20.0f}, {200.0f, 40.0f}};
    Image image;
    image.type = ImageType::Filled;
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.fill;
        // Whole quarters of a square, so that the swept area is the fill's share of it.
        const UiRect& area =
            c.method == FillMethod::Radial360 ? UiRect{{-20.0f, -20.0f}, {40.0f, 40.0f}} : rect;
        EXPECT_NEAR(image.ShapeIn(area).Area(), c.fill * area.size.x * area.size.y, 1e-2f)
            << static_cast<int>(c.method) << " origin " << c.origin;
    }
    image.fillAmount = 0.0f;
    EXPECT_EQ(image.ShapeIn(rect).count, 0);
}

TEST(ImageFillTest, FillGrowsFromItsOrigin) {
    const UiRect rect{{0.0f, 0.0f}, {100.0f, 10.0f}};
    Image image;
    image.type = ImageType::Filled;
    image.fillAmount = 0.25f;
    image.fillOrigin = 1; // from the right
    const FillShape shape = image.ShapeIn(rect);
    for (int i = 0; i < shape.count; ++i) {
        EXPECT_GE(shape.points[static_cast<size_t>(i)].x, 75.0f - 1e-4f);
    }
    // A quarter clockwise from the top of a square covers its top-right quarter.
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = 2;
    const FillShape quarter = image.ShapeIn({{-1.0f, -1.0f}, {2.0f, 2.0f}});
    for (int i = 0; i < quarter.count; ++i) {
        EXPECT_GE(quarter.points[static_cast<size_t>(i)].x, -1e-5f);
        EXPECT_GE(quarter.points[static_cast<size_t>(i)].y, -1e-5f);
    }
    // The fill turns the angle evenly: an eighth of a turn from the top reaches the top-right corner.
    image.fillAmount = 0.125f;
    const FillShape eighth = image.ShapeIn({{-1.0f, -1.0f}, {2.0f, 2.0f}});
    const glm::vec2 end = eighth.points[static_cast<size_t>(eighth.count - 1)];
    EXPECT_NEAR(end.x, 1.0f, 1e-5f);
    EXPECT_NEAR(end.y, 1.0f, 1e-5f);
}

} // namespace
} // namespace engine
