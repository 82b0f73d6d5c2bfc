#include "src/game/SceneControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/sdk/Orvanta.h"
#include "engine/task/Delays.h"
#include "src/core/RequireField.h"

#include <cmath>
#include <string>

using CORE::General::RequireField;

engine::Task<> SceneControl::TransitionTask() {
    PlaceOverlay("FadeOut");
    co_await engine::DelaySeconds(transitionDelay);
}

void SceneControl::Awake() {
    // The SDK starts synchronously; the scene load waits for the ready callback.
    AwaitReady();
}

void SceneControl::OnEnable() {
    const engine::Handle<SceneControl> self(this);
    sceneLoadedHandler_ = GetObject().GetRuntime().AddSceneLoadedHandler(
        [self](engine::Scene& scene, engine::LoadSceneMode mode) {
            if (SceneControl* control = self.Get()) {
                control->OnSceneLoaded(scene, mode);
            }
        });
}

void SceneControl::OnDisable() {
    GetObject().GetRuntime().RemoveSceneLoadedHandler(sceneLoadedHandler_);
    sceneLoadedHandler_ = 0;
}

void SceneControl::AwaitReady() {
    // The SDK keeps its callbacks until it is ready, which may be after this controller's scene is gone.
    const engine::Handle<SceneControl> self(this);
    engine::Orvanta::Api().RegisterReadyCallback([self] {
        if (SceneControl* control = self.Get()) {
            control->OnOrvantaReady();
        }
    });
    engine::Orvanta::Api().Initialize(nullptr);
}

void SceneControl::OnOrvantaReady() {
    // A controller placed in the gameplay scene registers a callback of its own, and an SDK that is ready
    // already calls it at once: loading again from there would reload the gameplay scene without end.
    engine::Runtime& runtime = GetObject().GetRuntime();
    if (runtime.ActiveScene().BuildIndex() == kGameplayBuildIndex) {
        engine::Log::Info("Orvanta ready: the gameplay scene is loaded already");
        return;
    }
    engine::Log::Info("Orvanta ready: loading the gameplay scene");
    runtime.LoadScene(kGameplayBuildIndex);
}

void SceneControl::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    engine::SceneObject& overlay = PlaceOverlay("FadeIn");
    GetObject().GetRuntime().Destroy(overlay, kOverlaySeconds);
    engine::Log::Info("Fading in \"" + scene.Name() + "\"");
}

engine::SceneObject& SceneControl::PlaceOverlay(std::string_view trigger) {
    engine::SceneObject& overlay =
        engine::Instantiate(RequireField(transitionObj, *this, "transitionObj"), nullptr);
    engine::Animator* animator = overlay.GetComponent<engine::Animator>();
    if (animator == nullptr) {
        throw engine::MissingReferenceError("SceneControl on '" + GetObject().GetName() +
                                            "': the overlay copy '" + overlay.GetName() +
                                            "' has no animator");
    }
    animator->SetTrigger(trigger);
    return overlay;
}

void SceneControl::Reflect(engine::TypeBuilder<SceneControl>& type) {
    type.Field("transitionDelay", &SceneControl::transitionDelay)
        .Field("transitionObj", &SceneControl::transitionObj)
        // The delay is a game-time wait, which refuses an undefined, infinite or negative length.
        .Validate([](const SceneControl& control) {
            if (!std::isfinite(control.transitionDelay) || control.transitionDelay < 0.0f) {
                throw engine::SettingError(engine::SettingOwner("SceneControl", control), "transitionDelay",
                                           "must be a finite number of seconds not below 0 (is " +
                                               std::to_string(control.transitionDelay) + ")");
            }
        });
}
