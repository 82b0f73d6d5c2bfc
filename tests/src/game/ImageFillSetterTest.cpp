// The fill bar: where a value stands between a minimum and a maximum, as an image's fill amount.
#include "src/game/ImageFillSetter.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// NaN compares unequal to everything, itself included, so the table marks such rows with this
// value and the check uses std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Members are built in declaration order: the runtime, then the object it creates, then the two
// components added to that object. The references rely on the runtime being declared first and
// destroyed last.
class ImageFillSetterTest : public ::testing::Test {
protected:
    void SetUp() override { setter.Image = &image; }

    engine::Runtime runtime;
    engine::SceneObject& bar = runtime.CreateObject("Health Bar");
    engine::Image& image = bar.AddComponent<engine::Image>();
    ImageFillSetter& setter = bar.AddComponent<ImageFillSetter>();
};

TEST_F(ImageFillSetterTest, TheFillTable) {
    // The fill is (value - min) / (max - min), held to 0..1: for -20 .. 20 at 10 that is 30 / 40 =
    // 0.75. A reversed range works the same way, so 100 .. 0 at 25 gives -75 / -100 = 0.75. An
    // empty range gives 0 for any value.
    const struct {
        float min, max, value, fill;
    } rows[] = {
        {0, 100, 50, 0.5f},    {0, 100, 0, 0},       {0, 100, 100, 1},     {0, 100, -5, 0},
        {0, 100, 150, 1},      {10, 10, 3, 0},       {10, 10, 99, 0},      {100, 0, 100, 0},
        {100, 0, 0, 1},        {100, 0, 25, 0.75f},  {0, 100, kNaN, kNaN}, {kNaN, 1, 0.5f, kNaN},
        {kNaN, kNaN, 1, kNaN}, {-20, 20, 10, 0.75f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.min << " .. " << row.max << " at " << row.value);
        setter.Min = FloatReference(row.min);
        setter.Max = FloatReference(row.max);
        setter.Variable = FloatReference(row.value);
        // No row expects 0.25, so a call that wrote nothing would be noticed.
        image.fillAmount = 0.25f;
        setter.FillHPBar();
        if (std::isnan(row.fill)) {
            EXPECT_TRUE(std::isnan(image.fillAmount)) << "passed on unclamped";
        } else {
            EXPECT_FLOAT_EQ(image.fillAmount, row.fill);
        }
    }
}

TEST_F(ImageFillSetterTest, AReferenceFollowsItsSharedVariable) {
    FloatVariable health;
    setter.Max = FloatReference(60.0f);
    // From here the reference reads the shared variable. The fill moves from 30 / 60 to 45 / 60
    // with nothing but the variable changed.
    setter.Variable.UseConstant = false;
    setter.Variable.Variable = &health;
    health.value = 30.0f;
    setter.FillHPBar();
    EXPECT_FLOAT_EQ(image.fillAmount, 0.5f);
    health.value = 45.0f;
    setter.FillHPBar();
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
}

TEST_F(ImageFillSetterTest, AMissingImageOrVariableIsAnErrorAndLeavesTheFill) {
    setter.Max = FloatReference(10.0f);
    setter.Variable = FloatReference(5.0f);
    setter.Min.UseConstant = false; // following a variable that is not set
    // With a valid minimum of 0 the fill would become 5 / 10, so a remaining 0.25 shows that the
    // error came before any write.
    image.fillAmount = 0.25f;
    EXPECT_THROW(setter.FillHPBar(), engine::MissingReferenceError);
    EXPECT_EQ(image.fillAmount, 0.25f);
    // The minimum is made valid again so that the second error can come only from the missing
    // image.
    setter.Min = FloatReference(0.0f);
    setter.Image = nullptr;
    EXPECT_THROW(setter.FillHPBar(), engine::MissingReferenceError);
    EXPECT_EQ(image.fillAmount, 0.25f);
}

} // namespace
