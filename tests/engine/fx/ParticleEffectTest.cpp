// Particle effects over real headless frames: how long they play, what stopping does, and the stop actions.
#include "engine/fx/ParticleEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::ParticleEffect;
using engine::ParticleStopAction;

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    // Returns an effect that is already active and playing. The object is switched off while the
    // settings are assigned, so the play on activation uses them: emission ends at 0.5 s and the
    // last particles die by 0.75 s. The step lengths in the tests rely on these two numbers.
    ParticleEffect& Make(const char* name, ParticleStopAction action, engine::Transform* parent = nullptr) {
        engine::SceneObject& object = runtime.CreateObject(name, parent);
        object.SetActive(false); // settings first, as a clone of a stored template gets them
        ParticleEffect& effect = object.AddComponent<ParticleEffect>();
        effect.duration = 0.5f;
        effect.startLifetime = 0.25f;
        effect.stopAction = action;
        object.SetActive(true);
        return effect;
    }
    engine::Runtime runtime;
};

TEST_F(ParticleEffectTest, AnEffectThatFinishesSwitchesItsObjectOffAndPlaysAgainWhenSwitchedOn) {
    ParticleEffect& effect = Make("Area", ParticleStopAction::Deactivate);
    EXPECT_TRUE(effect.IsPlaying()) << "played on activation";
    // 0.52 s lies between the end of emission at 0.5 and the end of the last particles at 0.75;
    // the next step reaches 0.76, just past both.
    runtime.StepSeconds(0.52);
    EXPECT_FALSE(effect.IsEmitting()) << "the duration is over";
    EXPECT_TRUE(effect.IsPlaying()) << "the last particles still live";
    EXPECT_TRUE(effect.GetObject().ActiveSelf());
    runtime.StepSeconds(0.24);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(effect.GetObject().ActiveSelf()) << "switched off when finished";

    effect.GetObject().SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_FLOAT_EQ(effect.Time(), 0.0f) << "from its beginning";
    runtime.StepSeconds(0.8);
    EXPECT_FALSE(effect.GetObject().ActiveSelf());
}

TEST_F(ParticleEffectTest, StoppingALoopingEffectFinishesItAfterItsParticlesDie) {
    ParticleEffect& effect = Make("Aura", ParticleStopAction::Deactivate);
    effect.looping = true;
    // Six times the duration, so an effect that did not loop would have finished long before.
    runtime.StepSeconds(3.0);
    EXPECT_TRUE(effect.IsEmitting()) << "looping: emits until stopped";
    effect.Stop();
    EXPECT_TRUE(effect.IsPlaying());
    // Particles live 0.25 s, so some remain 0.2 s after the stop and none after 0.3 s. The stop
    // action waits for that moment.
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(effect.GetObject().ActiveSelf());
    runtime.StepSeconds(0.1);
    EXPECT_FALSE(effect.GetObject().ActiveSelf());
}

TEST_F(ParticleEffectTest, PlayReachesChildrenAndClearAppliesTheStopActionAtOnce) {
    ParticleEffect& root = Make("Hit", ParticleStopAction::Destroy);
    root.playOnAwake = false;
    // Make has already started the effect, so changing playOnAwake comes too late to prevent the
    // first play. Clear ends it, giving the test an idle effect to start from.
    root.Clear();
    ParticleEffect& spark = Make("Spark", ParticleStopAction::None, &root.GetTransform());
    spark.Clear();
    ASSERT_FALSE(root.IsPlaying());
    ASSERT_FALSE(spark.IsPlaying());
    root.GetTransform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(spark.Scale().x, 2.0f) << "scaled with its parent";

    // Only the root is played; the child starts and is cleared through it.
    root.Play();
    EXPECT_TRUE(spark.IsPlaying());
    root.Clear();
    EXPECT_FALSE(spark.IsPlaying());
    // A handle can still be asked after the object is gone, whereas the reference would dangle
    // once the frame has destroyed it.
    const engine::Handle<engine::SceneObject> object(&root.GetObject());
    runtime.StepFrame();
    EXPECT_FALSE(object.IsAlive()) << "destroyed at the end of the frame";
}

TEST_F(ParticleEffectTest, PlayingWhileEmittingGoesOnAndBadSettingsCountAsNothing) {
    ParticleEffect& effect = Make("Burst", ParticleStopAction::None);
    // 0.3 s is within the 0.5 s of emission, so Play finds the effect still emitting and leaves
    // its time and its count of starts alone.
    runtime.StepSeconds(0.3);
    effect.Play();
    EXPECT_GT(effect.Time(), 0.25f) << "not restarted";
    EXPECT_EQ(effect.Starts(), 1u);
    // A negative duration and a NaN lifetime both count as zero, so the running effect is over at
    // the next frame instead of never ending.
    effect.duration = -1.0f;
    effect.startLifetime = std::numeric_limits<float>::quiet_NaN();
    runtime.StepFrame();
    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();
    EXPECT_FLOAT_EQ(effect.Time(), 0.0f) << "a finished effect starts again";
    EXPECT_EQ(effect.Starts(), 2u);
}

} // namespace
