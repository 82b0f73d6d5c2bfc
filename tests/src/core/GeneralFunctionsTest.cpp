/*
 * Checks how the GeneralFunctions service fits a follow camera and a canvas to the screen
 * orientation, and what it does when it has neither. The first test configures a service by hand,
 * then sets an orientation on the input system, steps one frame and reads the camera and canvas
 * back. The second lets Instance() make a service with no settings, which logs one error and still
 * answers the vector calculation.
 */
#include "src/core/GeneralFunctions.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/FollowCamera.h"
#include "tests/src/core/SerializedFields.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace {

using CORE::General::GeneralFunctions;

TEST(GeneralFunctions, FitsPortraitAndLandscapeAndKeepsTheLastValuesOtherwise) {
    engine::Runtime runtime;
    engine::InputSystem& input = runtime.GetSystem<engine::InputSystem>();
    input.SetOrientationSetting(engine::ScreenOrientation::Unknown);
    engine::FollowCamera& camera = runtime.CreateObject("CM vcam").AddComponent<engine::FollowCamera>();
    camera.fieldOfView = 45.0f;
    engine::RectTransform& canvas = engine::RequireRectTransform(runtime.CreateObject("Canvas"));
    canvas.SetLocalScale(glm::vec3(1.0f));

    engine::SceneObject& object = runtime.CreateObject("GeneralFunctions");
    // The service stays inactive until its references and values are in place, so it does not
    // start up half configured.
    object.SetActive(false);
    GeneralFunctions& service = object.AddComponent<GeneralFunctions>();
    testing_support::SetReference(service, "mainCamera", &camera);
    testing_support::SetReference(service, "canvasRect", &canvas);
    testing_support::SetValue(service, "portraitCanvasScale", glm::vec3(0.5f, 0.5f, 1.0f));
    // The z values 99 and 77 have no counterpart in the expected results: the anchored position is
    // two-dimensional and takes x and y.
    testing_support::SetValue(service, "portraitCanvasPosition", glm::vec3(10.0f, 20.0f, 99.0f));
    testing_support::SetValue(service, "landscapeCanvasScale", glm::vec3(2.0f, 2.0f, 1.0f));
    testing_support::SetValue(service, "landscapeCanvasPosition", glm::vec3(-5.0f, -6.0f, 77.0f));
    object.SetActive(true);

    struct Fit {
        float fieldOfView;
        glm::vec3 scale;
        glm::vec2 position;
    };
    // What the camera and canvas hold before the service has fitted anything.
    const Fit configured{45.0f, glm::vec3(1.0f), glm::vec2(0.0f)};
    const Fit portrait{80.0f, {0.5f, 0.5f, 1.0f}, {10.0f, 20.0f}};
    const Fit landscape{60.0f, {2.0f, 2.0f, 1.0f}, {-5.0f, -6.0f}};
    // Codes 0 (unknown) and 5 (automatic rotation) keep whatever the last portrait or landscape frame set.
    const struct {
        // Codes 1 and 2 select portrait, 3 and 4 landscape. The order of the rows matters, since
        // nothing is reset between them: code 0 expects the configured 45 degrees in the first row
        // but 80 in the fourth, after a portrait frame.
        int code;
        const Fit& fit;
    } frames[] = {{0, configured}, {5, configured}, {1, portrait}, {0, portrait},
                  {3, landscape},  {5, landscape},  {2, portrait}, {4, landscape}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.code);
        input.SetOrientationSetting(static_cast<engine::ScreenOrientation>(frame.code));
        runtime.StepFrame();
        EXPECT_EQ(camera.fieldOfView, frame.fit.fieldOfView);
        EXPECT_EQ(canvas.GetLocalScale(), frame.fit.scale);
        EXPECT_EQ(canvas.GetAnchoredPosition(), frame.fit.position);
    }
}

TEST(GeneralFunctions, AServiceMadeOnDemandReportsItsMissingSettingsOnceAndTakesTheMean) {
    engine::Runtime runtime;
    engine::Log::SetCapture(true);
    // Drops lines captured by earlier tests, which would otherwise be counted below.
    engine::Log::ClearCapture();
    const GeneralFunctions& service = GeneralFunctions::Instance();
    // Three frames against an expected count of one show that the error is not repeated every
    // frame.
    runtime.StepFrames(3);
    EXPECT_EQ(engine::Log::CountCaptured(
                  engine::LogLevel::Error,
                  "GeneralFunctions on 'GeneralFunctions': mainCamera and canvasRect not set; "
                  "the view is not fitted to the orientation"),
              1);
    // The sum 1 + 2 + 6 = 9 divided by 3 gives exactly 3, so an exact comparison holds.
    EXPECT_EQ(service.GetMedianOfVector3({1.0f, 2.0f, 6.0f}), 3.0f) << "the mean; the median would be 2";
}

} // namespace
