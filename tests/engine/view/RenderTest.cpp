// Real frames through SDL's offscreen driver, read back and inspected.
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/view/Camera.h"
#include "engine/view/Renderer.h"
#include "engine/view/ShapeRenderer.h"
#include "engine/view/Window.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class RenderTest : public ::testing::Test {
protected:
    RenderTest() : window_(WindowSettings{"test", {320, 240}, false, false}) {
        runtime_.GetSystem<Screen>().SetSize(window_.DrawableSize());
        SceneObject& cameraObject = runtime_.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera_ = &cameraObject.AddComponent<Camera>();
        camera_->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    }

    RgbaImage Draw() {
        runtime_.StepFrame();
        renderer_.DrawFrame(runtime_);
        return window_.ReadPixels();
    }

    Runtime runtime_;
    Window window_;
    Renderer renderer_;
    Camera* camera_ = nullptr;
};

TEST_F(RenderTest, RedBoxInFrontOfTheCameraIsRedAtTheCentre) {
    SceneObject& box = runtime_.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    box.AddComponent<ShapeRenderer>().color = {1.0f, 0.0f, 0.0f, 1.0f};

    const RgbaImage picture = Draw();
    ASSERT_EQ(picture.width, 320);
    const glm::u8vec4 centre = picture.At({160, 120});
    EXPECT_GT(centre.x, 100);
    EXPECT_LT(centre.y, 30);
    EXPECT_LT(centre.z, 30);
    // The corners show the camera's background.
    EXPECT_EQ(picture.At({2, 2}), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(RenderTest, ShapeBehindTheCameraIsNotDrawn) {
    SceneObject& box = runtime_.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
    box.AddComponent<ShapeRenderer>().color = {1.0f, 0.0f, 0.0f, 1.0f};

    EXPECT_EQ(Draw().At({160, 120}), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(RenderTest, HalfFilledBarCoversTheLeftHalfOfItsRectangle) {
    SceneObject& canvasObject = runtime_.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& bar = runtime_.CreateObject("Bar", &canvasObject.GetTransform());
    Image& image = bar.AddComponent<Image>();
    image.color = {0.0f, 1.0f, 0.0f, 1.0f};
    image.type = ImageType::Filled;
    image.fillAmount = 0.5f;
    RectTransform& rect = *bar.GetComponent<RectTransform>();
    rect.SetSizeDelta({200.0f, 40.0f});

    const RgbaImage picture = Draw();
    // The bar spans x 60..260 and y 100..140 around the screen's centre.
    int green = 0;
    int inside = 0;
    for (int y = 102; y < 138; ++y) {
        for (int x = 62; x < 258; ++x) {
            ++inside;
            const bool isGreen = picture.At({x, y}) == glm::u8vec4(0, 255, 0, 255);
            green += isGreen ? 1 : 0;
            if (x < 158) {
                EXPECT_TRUE(isGreen) << x << "," << y;
            } else if (x > 162) {
                EXPECT_FALSE(isGreen) << x << "," << y;
            }
        }
    }
    EXPECT_NEAR(static_cast<double>(green) / inside, 0.5, 0.02);
    // Nothing outside the rectangle.
    EXPECT_NE(picture.At({120, 150}), glm::u8vec4(0, 255, 0, 255));
}

} // namespace
} // namespace engine
