// Start-up through the SDK stand-in: the frame-rate target, the ready callbacks, the one load of the
// gameplay scene and the fade overlays of scene control.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sdk/Orvanta.h"
#include "src/game/GameManager.h"
#include "src/game/SceneControl.h"
#include "tests/src/core/SerializedFields.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::OrvantaSettings;

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        engine::Log::SetEcho(false);
        // The captured log belongs to the whole process, so lines from an earlier test would
        // otherwise be added to this one's counts.
        engine::Log::ClearCapture();
        // The overlay template, kept and inactive as a prefab's root is: it never runs a step itself.
        using engine::AnimatorParameterType;
        fades.parameters = {{"FadeIn", AnimatorParameterType::Trigger},
                            {"FadeOut", AnimatorParameterType::Trigger}};
        engine::AnimatorLayer layer;
        layer.name = "Base";
        for (const char* name : {"Clear", "FadeIn", "FadeOut"}) {
            engine::AnimatorState state;
            state.name = name;
            layer.states.push_back(state);
        }
        // One string serves as trigger, condition and target state, so the names here must match
        // the states and parameters above. No transition leads to "Clear".
        for (const char* trigger : {"FadeIn", "FadeOut"}) {
            engine::AnimatorTransition toFade;
            toFade.destination = trigger;
            toFade.conditions.emplace_back().parameter = trigger;
            layer.anyStateTransitions.push_back(toFade);
        }
        // The braces copy the layer, so it has to be complete by now; a later change to the local
        // would not reach the controller.
        fades.layers = {layer};
        holder.SetActive(false);
        // Without this the first scene load would destroy the template that the controllers refer
        // to.
        runtime.DontDestroyOnLoad(holder);
        overlay.GetTransform().SetParent(&holder.GetTransform(), false);
        // Added last, when the parent is already inactive, so the template's animator does not
        // start. The template's own active flag is left alone, which lets a copy placed outside
        // the holder run.
        overlay.AddComponent<engine::Animator>().controller = &fades;
    }
    // Scene 0 holds the start-up components; scene 1, the gameplay scene, a controller of its own when asked.
    void Start(OrvantaSettings::Mode mode, bool controlInGameplay = false, int64_t readyAfterFrames = 3) {
        engine::Orvanta::Api().Configure({mode, readyAfterFrames});
        // The position in this list is the build index: 0 start-up, 1 gameplay, 2 an empty scene
        // that tests load when they want no new controller.
        runtime.SetBuildList({
            {"Startup",
             [this](engine::Runtime& r, engine::Scene&) {
                 r.CreateObject("GameManager").AddComponent<GameManager>();
                 AddControl(r);
             }},
            {"Gameplay",
             [this, controlInGameplay](engine::Runtime& r, engine::Scene&) {
                 if (controlInGameplay) {
                     AddControl(r);
                 }
             }},
            {"Other", {}},
        });
        // The load is complete on return, creation steps included, so a test can check their
        // effects before it steps a frame.
        runtime.LoadSceneNow(0);
    }
    // The fields are set by name after AddComponent has returned. That is early enough for the
    // fade-in, because the response to a scene load comes after the scene's builder has run.
    SceneControl& AddControl(engine::Runtime& r, float transitionDelay = 0.5f) {
        SceneControl& control = r.CreateObject("SceneControl").AddComponent<SceneControl>();
        testing_support::SetReference(control, "transitionObj", &overlay);
        testing_support::SetValue(control, "transitionDelay", transitionDelay);
        return control;
    }
    // The live overlay copies.
    std::vector<engine::Animator*> Overlays() const {
        // Copies keep the template's name, which is what the filter relies on. The template itself
        // is not found, being inactive under its holder.
        std::vector<engine::Animator*> animators, copies;
        runtime.FindComponents(animators);
        for (engine::Animator* animator : animators) {
            if (animator->GetObject().GetName() == "Overlay") {
                copies.push_back(animator);
            }
        }
        return copies;
    }
    int Loads(int buildIndex) const {
        // The text stops at the quote that opens the scene's name, so it needs the partial match
        // chosen by the last argument. The space after the number keeps scene 1 apart from a scene
        // 10.
        const std::string line = "Loading scene " + std::to_string(buildIndex) + " \"";
        return engine::Log::CountCaptured(engine::LogLevel::Info, line, false);
    }
    int Errors(const std::string& line) const {
        return engine::Log::CountCaptured(engine::LogLevel::Error, line);
    }

    // Must stay the first member: holder and overlay below are created from it, and members are
    // initialised in declaration order.
    engine::Runtime runtime;
    engine::AnimatorController fades;
    engine::SceneObject& holder = runtime.CreateObject("Prefabs");
    engine::SceneObject& overlay = runtime.CreateObject("Overlay");
};

TEST_F(StartupTest, TheSdkGetsReadyAndTheGameplaySceneLoadsOnce) {
    Start(OrvantaSettings::Mode::Ready);
    EXPECT_EQ(runtime.TargetFrameRate(), 60) << "set on creation, before the SDK is ready";
    EXPECT_EQ(engine::Orvanta::Api().InitializeCalls(), 2) << "each start-up component starts it";
    EXPECT_TRUE(engine::Orvanta::Api().Parameters().empty()) << "with no parameter map";
    EXPECT_EQ(Overlays().size(), 1u) << "the start-up scene fades in too";
    // Any value other than 60 would do; it makes the second setting of the rate distinguishable
    // from the first.
    runtime.SetTargetFrameRate(30);
    // The SDK needs three frames, so after two neither the rate nor the scene may have changed.
    runtime.StepFrames(2);
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 0);
    EXPECT_EQ(runtime.TargetFrameRate(), 30);
    // The third frame brings both the ready callback and the finished load of scene 1.
    runtime.StepFrame();
    EXPECT_EQ(runtime.TargetFrameRate(), 60) << "again once ready";
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 1);
    runtime.StepSeconds(10.0);
    EXPECT_EQ(Loads(1), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Orvanta ready"), 1);
    EXPECT_TRUE(Overlays().empty()) << "the start-up controller went with its scene";
    EXPECT_EQ(Errors(""), 0);
}

TEST_F(StartupTest, AControllerInTheGameplaySceneFadesItInAndDoesNotLoadItAgain) {
    Start(OrvantaSettings::Mode::Ready, true);
    runtime.StepFrames(3);
    ASSERT_EQ(runtime.ActiveScene().BuildIndex(), 1);
    // Its own callback comes in the next frame, from an SDK that is ready already.
    runtime.StepSeconds(1.9);
    ASSERT_EQ(Overlays().size(), 1u);
    EXPECT_TRUE(engine::Animator::StringToHash("FadeIn") == Overlays()[0]->GetCurrentStateInfo(0).nameHash);
    // 1.9 s and 0.2 s make 2.1 s, so the two checks enclose the removal at 2.0 s.
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(Overlays().empty()) << "removed 2.0 s of game time after the load";
    // Were the gameplay controller to load its own scene on ready, each load would bring a new
    // controller that does the same; twenty seconds would show many loads.
    runtime.StepSeconds(20.0);
    EXPECT_EQ(Loads(1), 1) << "no reload loop";
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info,
                                         "Orvanta ready: the gameplay scene is loaded already"),
              1);
    EXPECT_EQ(Errors(""), 0);
}

TEST_F(StartupTest, AnSdkThatIsNeverReadyLeavesTheStartupScene) {
    Start(OrvantaSettings::Mode::NeverReady);
    runtime.StepSeconds(30.0);
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 0);
    EXPECT_EQ(Loads(1), 0);
    EXPECT_EQ(runtime.TargetFrameRate(), 60);
}

TEST_F(StartupTest, AFailingSdkStartEndsBothCreationStepsAndNothingLoads) {
    Start(OrvantaSettings::Mode::InitializationFails);
    // The SDK start comes before the frame-rate step in the same creation step, so its error skips
    // the rate and leaves the runtime's initial -1.
    EXPECT_EQ(runtime.TargetFrameRate(), -1) << "the frame-rate step never ran";
    EXPECT_EQ(Errors("OrvantaError: the SDK failed to initialise"), 2);
    runtime.StepSeconds(10.0);
    EXPECT_EQ(runtime.TargetFrameRate(), -1);
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 0);
}

TEST_F(StartupTest, EveryLoadWhileEnabledPlacesItsOwnOverlayForTwoSecondsFromItsLoad) {
    Start(OrvantaSettings::Mode::NeverReady);
    SceneControl& kept = AddControl(runtime);
    // Kept across loads, this controller answers each of them, while the start-up scene's own one
    // disappears with the first.
    runtime.DontDestroyOnLoad(kept.GetObject());
    runtime.LoadScene(2);
    runtime.StepSeconds(1.0);
    runtime.LoadScene(2); // takes the first copy with the scene it replaces
    runtime.StepFrame();
    ASSERT_EQ(Overlays().size(), 1u);
    // A handle can still be asked about its object after the object is destroyed; a plain pointer
    // could not.
    const engine::Handle<engine::SceneObject> second(&Overlays()[0]->GetObject());
    // A removal timed from the first load would take this copy about 1.0 s after the second load,
    // so being alive at 1.9 s shows it has its own clock.
    runtime.StepSeconds(1.9);
    EXPECT_TRUE(second.IsAlive());
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(second.IsAlive());

    kept.SetEnabled(false);
    runtime.LoadScene(2);
    runtime.StepFrame();
    EXPECT_TRUE(Overlays().empty()) << "a disabled controller shows none";
    EXPECT_EQ(Loads(2), 3);
    EXPECT_EQ(Errors(""), 0);
}

TEST_F(StartupTest, TransitionTaskLeavesItsFadeOutCopyAndWaitsItsDelay) {
    Start(OrvantaSettings::Mode::NeverReady);
    SceneControl& control = AddControl(runtime, 0.5f);
    engine::Task<> fade = control.TransitionTask();
    runtime.StepFrame();
    ASSERT_EQ(Overlays().size(), 2u) << "the start-up fade-in and this one";
    EXPECT_EQ(Overlays()[1]->GetCurrentStateInfo(0).nameHash, engine::Animator::StringToHash("FadeOut"));
    // One frame and 0.45 s stay short of the 0.5 s delay; the next 0.1 s passes it.
    runtime.StepSeconds(0.45);
    EXPECT_FALSE(fade.IsDone());
    runtime.StepSeconds(0.1);
    EXPECT_TRUE(fade.IsDone());
    runtime.StepSeconds(5.0);
    EXPECT_EQ(Overlays().size(), 1u) << "the fade-in copy went after 2.0 s; the fade-out copy stays";

    // NaN has its own case because it compares false with every number, so a plain test for a
    // negative delay would let it through.
    for (const float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        testing_support::SetValue(control, "transitionDelay", bad);
        engine::Task<> failed = control.TransitionTask();
        EXPECT_TRUE(failed.IsFaulted()) << "at once, without waiting";
        EXPECT_THROW(failed.Result(), engine::ArgumentError);
    }
    // One fade-out copy from above and one from each of the two failed calls.
    EXPECT_EQ(Overlays().size(), 3u) << "the copies came before the failure";
}

TEST_F(StartupTest, AMissingTemplateOrAnimatorEndsTheResponse) {
    Start(OrvantaSettings::Mode::NeverReady);
    SceneControl& control = AddControl(runtime);
    runtime.DontDestroyOnLoad(control.GetObject());
    testing_support::SetReference(control, "transitionObj", nullptr);
    // The start-up scene's controller goes with its scene here, so the single error comes from the
    // kept controller.
    runtime.LoadSceneNow(2);
    EXPECT_EQ(Errors("MissingReferenceError: SceneControl on 'SceneControl': transitionObj is not set"), 1);
    EXPECT_TRUE(Overlays().empty());

    engine::SceneObject& bare = runtime.CreateObject("Bare");
    bare.SetActive(false);
    runtime.DontDestroyOnLoad(bare);
    testing_support::SetReference(control, "transitionObj", &bare);
    runtime.LoadSceneNow(2);
    EXPECT_EQ(
        Errors(
            "MissingReferenceError: SceneControl on 'SceneControl': the overlay copy 'Bare' has no animator"),
        1);
    // Longer than the 2.0 s an overlay normally lasts: the missing animator ends the response
    // before a removal is arranged.
    runtime.StepSeconds(3.0);
    int copies = 0;
    // The kept template has the same name but is not among the active scene's roots, so just the
    // copy is counted.
    for (size_t i = 0; i < runtime.ActiveScene().RootObjects().size(); ++i) {
        copies += runtime.ActiveScene().RootObjects()[i]->GetName() == "Bare";
    }
    EXPECT_EQ(copies, 1) << "the copy without an animator stays";
}

} // namespace
