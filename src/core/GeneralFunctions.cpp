/*
 * Reads the screen orientation and writes the matching field of view, canvas scale and canvas
 * position. Every frame goes through CheckOrientation, which picks a set of values, and Apply,
 * which writes them. Start adds one delayed check through the same path. No previous orientation
 * is remembered, so repeated calls just write the same values again.
 */
#include "src/core/GeneralFunctions.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/task/Delays.h"
#include "engine/task/Task.h"

#include <string>

namespace CORE::General {

namespace {

constexpr float kPortraitFieldOfView = 80.0f;
constexpr float kLandscapeFieldOfView = 60.0f;

} // namespace

float GeneralFunctions::GetMedianOfVector3(glm::vec3 bounds) const {
    // Bounds of (1, 2, 9) give 12 / 3 = 4, whereas the middle value would be 2.
    return (bounds.x + bounds.y + bounds.z) / 3.0f;
}

void GeneralFunctions::Start() {
    CheckAgainLater(engine::Handle<GeneralFunctions>(this)).Forget();
}

engine::Task<> GeneralFunctions::CheckAgainLater(engine::Handle<GeneralFunctions> self) {
    co_await engine::DelayMilliseconds(2000);
    // The component may be destroyed during the delay, so the handle is resolved again instead of
    // keeping a pointer across the wait.
    if (GeneralFunctions* service = self.Get()) {
        service->CheckOrientation();
    }
}

void GeneralFunctions::Update() {
    CheckOrientation();
}

void GeneralFunctions::CheckOrientation() {
    switch (GetObject().GetRuntime().GetSystem<engine::InputSystem>().Orientation()) {
    case engine::ScreenOrientation::Portrait:
    case engine::ScreenOrientation::PortraitUpsideDown:
        FixPortrait();
        break;
    case engine::ScreenOrientation::LandscapeLeft:
    case engine::ScreenOrientation::LandscapeRight:
        FixLandScape();
        break;
    default: // unknown, or automatic rotation: the last values stay
        break;
    }
}

void GeneralFunctions::FixPortrait() {
    Apply(kPortraitFieldOfView, portraitCanvasScale, portraitCanvasPosition);
}

void GeneralFunctions::FixLandScape() {
    Apply(kLandscapeFieldOfView, landscapeCanvasScale, landscapeCanvasPosition);
}

void GeneralFunctions::Apply(float fieldOfView, const glm::vec3& scale, const glm::vec3& position) {
    engine::FollowCamera* camera = mainCamera.Get();
    engine::RectTransform* canvas = canvasRect.Get();
    // One flag covers both references and is never reset, so a reference that goes missing after
    // the first report is not logged. Without the flag, Update would log on every frame.
    if ((camera == nullptr || canvas == nullptr) && !reportedMissing_) {
        reportedMissing_ = true;
        const std::string missing = camera == nullptr && canvas == nullptr ? "mainCamera and canvasRect"
                                    : camera == nullptr                    ? "mainCamera"
                                                                           : "canvasRect";
        engine::Log::Error("GeneralFunctions on '" + GetObject().GetName() + "': " + missing +
                           " not set; the view is not fitted to the orientation");
    }
    // Each target is checked separately, so a missing camera does not stop the canvas from being
    // fitted, and the reverse.
    if (camera != nullptr) {
        camera->fieldOfView = fieldOfView;
    }
    if (canvas != nullptr) {
        // The scale fields default to zero, so a canvas whose scales are left unset in the scene
        // shrinks to nothing.
        canvas->SetLocalScale(scale);
        canvas->SetAnchoredPosition({position.x, position.y});
    }
}

void GeneralFunctions::Reflect(engine::TypeBuilder<GeneralFunctions>& type) {
    type.Field("mainCamera", &GeneralFunctions::mainCamera)
        .Field("canvasRect", &GeneralFunctions::canvasRect)
        .Field("landscapeCanvasScale", &GeneralFunctions::landscapeCanvasScale)
        .Field("landscapeCanvasPosition", &GeneralFunctions::landscapeCanvasPosition)
        .Field("portraitCanvasScale", &GeneralFunctions::portraitCanvasScale)
        .Field("portraitCanvasPosition", &GeneralFunctions::portraitCanvasPosition);
}

} // namespace CORE::General
