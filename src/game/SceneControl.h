#pragma once
// Scene control: starts the publisher's SDK, loads the gameplay scene once the SDK is ready, and while
// enabled places a fade-in overlay after every scene load (removed 2.0 s later). TransitionTask is a
// fade-out that the game itself never calls.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Task.h"
#include "src/core/Singleton.h"

#include <string_view>

class SceneControl : public CORE::General::Singleton<SceneControl> {
public:
    static constexpr int kGameplayBuildIndex = 1;
    static constexpr float kOverlaySeconds = 2.0f;

    // A fade-out overlay copy, then a wait of transitionDelay seconds of game time; the copy stays.
    engine::Task<> TransitionTask();

    static void Reflect(engine::TypeBuilder<SceneControl>& type);

private:
    // Replaces the single-instance registration: a scene controller lives and dies with its scene.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void AwaitReady();
    void OnOrvantaReady();
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    // A root copy of the overlay with the trigger fired on its animator. Without an animator the copy is
    // left in place and an error thrown.
    engine::SceneObject& PlaceOverlay(std::string_view trigger);

    float transitionDelay = 0.0f;                      // seconds. [Limit: finite, >= 0]
    engine::Handle<engine::SceneObject> transitionObj; // the overlay template
    int sceneLoadedHandler_ = 0;                       // 0 while not listening
};
