// The shipped project: start-up through the start-up scene into the gameplay scene, headless, with the
// scene content this subsystem relies on.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/ui/Canvas.h"
#include "src/GameTypes.h"
#include "src/game/AudioManager.h"
#include "src/game/SceneControl.h"
#include "src/game/UILookCamera.h"
#include "tests/src/game/SaveTestAssets.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Gathers the animators on objects named "FadeOverlay" by searching the runtime afresh on each
// call. The test calls it again after each stretch of stepping and keeps no result, because the
// overlay found in one scene is not the one found in the next.
std::vector<engine::Animator*> Overlays(const engine::Runtime& runtime) {
    std::vector<engine::Animator*> animators, overlays;
    runtime.FindComponents(animators);
    for (engine::Animator* animator : animators) {
        if (animator->GetObject().GetName() == "FadeOverlay") {
            overlays.push_back(animator);
        }
    }
    return overlays;
}

// Loads build scene 0 directly and leaves the move to scene 1 to the game itself, so the checks
// after the first step depend on the start-up scene's own transition.
TEST(GameContent, TheGameStartsThroughTheStartupSceneIntoTheGameplaySceneAndFadesItIn) {
    engine::Log::SetEcho(false);
    // The captured log is shared by the whole process, so it is emptied here for the counts at the
    // end to cover this run alone.
    engine::Log::ClearCapture();
    engine::RuntimeSettings settings;
    settings.dataDirectory = savetest::ScratchFolder("content").string();
    engine::Runtime runtime(settings);
    // Recording has to be on before anything can play, since the count of plays further down
    // starts from here.
    runtime.GetSystem<engine::AudioSystem>().SetRecording(true);
    // Scene data names components by their registered type, so registration comes before the
    // project is loaded.
    game::RegisterGameTypes();
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    ASSERT_GE(runtime.BuildList().size(), 2u);

    runtime.LoadSceneNow(0);
    EXPECT_NE(runtime.FindFirstComponent<SceneControl>(), nullptr);
    // This has to stop the test on failure, because the loop below indexes element 0.
    ASSERT_EQ(Overlays(runtime).size(), 1u);
    // A set makes the comparison independent of the order in which the controller declares its
    // parameters.
    std::set<std::string> triggers;
    for (const engine::AnimatorParameter& parameter : Overlays(runtime)[0]->controller->parameters) {
        if (parameter.type == engine::AnimatorParameterType::Trigger) {
            triggers.insert(parameter.name);
        }
    }
    EXPECT_EQ(triggers, (std::set<std::string>{"FadeIn", "FadeOut"}));

    // One second must be long enough for the start-up scene to hand over and short enough to find
    // the new overlay still in its FadeIn state. After the further thirty seconds below, the
    // overlay must be gone.
    runtime.StepSeconds(1.0);
    ASSERT_EQ(runtime.ActiveScene().BuildIndex(), 1);
    ASSERT_EQ(Overlays(runtime).size(), 1u) << "the gameplay scene's own controller fades it in";
    EXPECT_TRUE(Overlays(runtime)[0]->GetCurrentStateInfo(0).IsName("FadeIn"));
    EXPECT_NE(runtime.FindObjectByName("Ground"), nullptr);

    // The world-space sign faces the interface camera and takes touches through it.
    engine::SceneObject* interfaceCamera = runtime.FindWithTag("UICamera");
    ASSERT_NE(interfaceCamera, nullptr);
    const UILookCamera* sign = runtime.FindFirstComponent<UILookCamera>();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetComponent<engine::Canvas>()->worldCamera.Get(),
              interfaceCamera->GetComponent<engine::Camera>());
    // A quaternion and its negation describe the same rotation, so the dot product of two equal
    // rotations may be 1 or -1. The absolute value accepts both, with a small tolerance for
    // rounding.
    EXPECT_GT(
        std::abs(glm::dot(sign->GetTransform().GetRotation(), interfaceCamera->GetTransform().GetRotation())),
        1.0f - 1e-6f);

    // Every key with a clip sounds.
    AudioManager& sounds = AudioManager::Instance();
    EXPECT_EQ(sounds.GetObject().GetName(), "AudioManager") << "the placed service, not a bare one";
    // The loop treats Review as the last key, so an enumerator added after it would not be tried.
    for (int key = 0; key <= static_cast<int>(AudioType::Review); ++key) {
        sounds.PlaySfx(static_cast<AudioType>(key));
    }
    // The list holds everything recorded since recording was switched on, so nine also means that
    // start-up itself played nothing.
    EXPECT_EQ(runtime.GetSystem<engine::AudioSystem>().Plays().size(), 9u);

    runtime.StepSeconds(30.0);
    EXPECT_TRUE(Overlays(runtime).empty());
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Loading scene 1 \"", false), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "", false), 0);
}

// The shipped project's sources with one scene added: what the check and the game's load both refuse.
TEST(GameContent, UndefinedIntervalsAreRefusedWhenTheProjectIsChecked) {
    game::RegisterGameTypes();
    // Each row pairs one component with the exact problem expected. NaN is written as a string
    // because JSON has no number for it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "UILookCamera", "fields": {"updateInterval": "NaN"}})",
         "object 'A', component UILookCamera, field 'updateInterval': must be a finite number of seconds"},
        {R"({"type": "SceneControl", "fields": {"transitionDelay": "NaN"}})",
         "object 'A', component SceneControl, field 'transitionDelay': must be a finite number of seconds "
         "not "
         "below 0 (is nan)"},
        {R"({"type": "SceneControl", "fields": {"transitionDelay": -1}})",
         "object 'A', component SceneControl, field 'transitionDelay': must be a finite number of seconds "
         "not "
         "below 0 (is -1.000000)"},
    };
    for (const auto& [component, problem] : cases) {
        SCOPED_TRACE(problem);
        // The sources are read again for each row, so an odd scene from an earlier row cannot add
        // its problem to this one. The scene is added in memory only.
        engine::ProjectSources sources = engine::ProjectLoader::ReadSources(RUNEWAKE_ASSETS_DIR);
        sources.scenes.push_back(
            {"Odd.scene.json",
             std::string(R"({"objects": [{"name": "A", "components": [)") + component + "]}]}"});
        const std::vector<std::string> problems = engine::ProjectLoader::Check(sources);
        // Exactly one problem also shows that the shipped project adds none of its own.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front(), std::string("Odd.scene.json: ") + problem);
    }
}

} // namespace
