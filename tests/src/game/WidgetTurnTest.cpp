// World-space canvases that face the interface camera: every frame, or once the gathered time exceeds the
// interval.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/game/CanvasFaceCamera.h"
#include "src/game/UILookCamera.h"
#include "tests/src/core/SerializedFields.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

// The same rotation, whichever sign the quaternion carries.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

class WidgetTurnTest : public ::testing::Test {
protected:
    // An eighth of a second per frame adds up exactly, so the interval's edge can be hit on the dot.
    static engine::RuntimeSettings EighthSecondFrames() {
        engine::RuntimeSettings settings;
        settings.headlessFrameSeconds = 0.125;
        return settings;
    }
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        cameraObject.SetTag("UICamera");
        cameraObject.GetTransform().SetPosition({3.0f, 8.0f, -6.0f});
        cameraObject.GetTransform().SetEulerAngles({40.0f, 25.0f, 5.0f});
        canvas.renderMode = engine::RenderMode::WorldSpace;
    }
    template <typename Widget>
    Widget& AddWidget(const char* canvasField) {
        Widget& widget = canvasObject.AddComponent<Widget>();
        testing_support::SetReference(widget, canvasField, &canvas);
        return widget;
    }
    glm::quat CameraRotation() const { return cameraObject.GetTransform().GetRotation(); }
    glm::quat CanvasRotation() const { return canvasObject.GetTransform().GetRotation(); }

    engine::Runtime runtime{EighthSecondFrames()};
    engine::SceneObject& cameraObject = runtime.CreateObject("Interface Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    engine::SceneObject& canvasObject = runtime.CreateObject("Health Bar");
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
};

TEST_F(WidgetTurnTest, CanvasFaceCameraTakesTheCameraRotationEveryFrameAndKeepsItsPlace) {
    AddWidget<CanvasFaceCamera>("canvas");
    runtime.StepFrame();
    EXPECT_EQ(canvas.worldCamera.Get(), &camera);
    EXPECT_TRUE(SameRotation(CanvasRotation(), CameraRotation()));
    const glm::vec3 place{1.0f, 2.0f, 3.0f};
    canvasObject.GetTransform().SetPosition(place);
    // Its forward runs along the camera's view and its up along the camera's up: seen face-on, upright.
    EXPECT_NEAR(glm::dot(canvasObject.GetTransform().Forward(), cameraObject.GetTransform().Forward()), 1.0f,
                1e-5f);
    EXPECT_NEAR(glm::dot(canvasObject.GetTransform().Up(), cameraObject.GetTransform().Up()), 1.0f, 1e-5f);

    cameraObject.GetTransform().SetEulerAngles({10.0f, -70.0f, 0.0f});
    runtime.StepFrame();
    EXPECT_TRUE(SameRotation(CanvasRotation(), CameraRotation()));
    canvasObject.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // the camera stands still now
    runtime.StepFrame();
    EXPECT_TRUE(SameRotation(CanvasRotation(), CameraRotation()));
    EXPECT_EQ(canvasObject.GetTransform().GetPosition(), place);
}

TEST_F(WidgetTurnTest, UILookCameraTurnsOnlyOnceTheGatheredTimeExceedsTheInterval) {
    AddWidget<UILookCamera>("_canvas");
    const glm::quat start = CanvasRotation();
    runtime.StepFrames(4); // 0.5 s gathered: equal to the interval, not beyond it
    EXPECT_EQ(canvas.worldCamera.Get(), &camera);
    EXPECT_TRUE(SameRotation(CanvasRotation(), start));
    runtime.StepFrame(); // 0.625 s
    EXPECT_TRUE(SameRotation(CanvasRotation(), CameraRotation()));

    // The time beyond the interval was dropped: the next turn needs five whole frames again.
    cameraObject.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    const glm::quat turned = CanvasRotation();
    runtime.StepFrames(4);
    EXPECT_TRUE(SameRotation(CanvasRotation(), turned));
    runtime.StepFrame();
    EXPECT_TRUE(SameRotation(CanvasRotation(), CameraRotation()));
}

TEST_F(WidgetTurnTest, WithoutAnInterfaceCameraBothFailAndNeitherSetsAnEventCamera) {
    cameraObject.SetTag("Untagged");
    AddWidget<CanvasFaceCamera>("canvas");
    AddWidget<UILookCamera>("_canvas");
    runtime.StepFrames(4);
    EXPECT_EQ(canvas.worldCamera.Get(), nullptr);
    const std::string noCamera = "MissingReferenceError: no active object is tagged \"UICamera\"";
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, noCamera), 2)
        << "one first-frame error each";
    const std::string lateFailure =
        "MissingReferenceError: CanvasFaceCamera on 'Health Bar': camTransform is not set";
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, lateFailure), 4) << "every late step";
    const std::string lookFailure = "MissingReferenceError: UILookCamera on 'Health Bar': _camera is not set";
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, lookFailure), 0)
        << "not beyond the interval yet";
    runtime.StepFrames(3);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, lookFailure), 3)
        << "the timer is never reset";
}

} // namespace
