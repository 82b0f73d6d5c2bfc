// The area effect: what its sphere strikes in each pass, when the passes come in its two modes, and how
// switching it off and on again by other means ends or keeps its loop.
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "src/combat/AOEBehaviour.h"
#include "tests/src/combat/StrikeScene.h"
#include "tests/src/core/SerializedFields.h"

#include <gtest/gtest.h>

namespace {

using strike_test::Fighter;
using Spec = AOEBehaviour::Spec;

// Activates an area effect among fighters and counts their hits as game time passes. The scene
// prepares the effect switched off; a test sets its mode, period and lifetime, places monsters and
// switches it on. RunUntil then stops between the expected passes, so the counts show when each
// one happened. Passes and the lifetime countdown are separate: a loop can fail or lose its object
// while the other goes its own way. Expected times are counted from the activation.
constexpr int kMonsterLayer = 9;

// An inactive area effect on the ground at the origin, striking the monsters' layer within 2 units.
class AreaEffectScene : public strike_test::StrikeScene {
protected:
    AreaEffectScene() {
        engine::SceneObject& object = runtime.CreateObject("Descent Tears Area");
        // Switched off before the components are added, so that no pass or countdown begins until
        // a test has configured the effect and activates it.
        object.SetActive(false);
        object.GetTransform().SetPosition({0.0f, 0.9f, 0.0f});
        object.AddComponent<engine::RigidBody>().SetIsKinematic(true);
        engine::SphereCollider& sphere = object.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(2.0f);
        sphere.SetIsTrigger(true);
        area = &object.AddComponent<AOEBehaviour>();
        area->spell = &spell;
        // The mask has one bit per layer, here bit 9, so objects on other layers are not struck.
        area->hitlayerMask = 1u << kMonsterLayer;
        // The reference is set by the field's name as a string, so the spelling has to match the
        // field exactly.
        testing_support::SetReference(*area, "sphreCollidder", &sphere);
    }

    // The mode belongs to the effect, but period and lifetime are read from the spell. The period
    // is in milliseconds and the lifetime in seconds. Call it before the activation.
    void Configure(Spec spec, int32_t periodMs, float lifeTime) {
        area->spec = spec;
        testing_support::SetValue(spell, "damageoverMS", periodMs);
        testing_support::SetValue(spell, "lifeTime", lifeTime);
    }
    Fighter& Monster(const std::string& name, const glm::vec3& position) {
        Fighter& fighter = MakeFighter(name, position);
        fighter.GetObject().SetLayer(kMonsterLayer);
        return fighter;
    }
    // Runs whole frames until at least that much game time has passed.
    void RunUntil(double seconds) {
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // one frame too many.
        while (runtime.GameTime() + 1e-9 < seconds) {
            runtime.StepFrame();
        }
    }

    AOEBehaviour* area = nullptr;
};

TEST_F(AreaEffectScene, AContinuousEffectStrikesEveryPeriodUntilItsLifetimeRunsOut) {
    Configure(Spec::Continious, 300, 1.0f);
    Fighter& near = Monster("Imp", {1.0f, 0.0f, 0.0f});
    Fighter& far = Monster("Ogre", {0.0f, 0.0f, -1.5f});
    Fighter& outside = Monster("Bat", {5.0f, 0.0f, 0.0f});
    area->GetObject().SetActive(true);
    RunUntil(0.27);
    EXPECT_TRUE(near.hits.empty()) << "the first pass comes one period after the activation";
    RunUntil(0.31);
    EXPECT_EQ(near.hits.size(), 1u);
    // Passes at 0.3, 0.6 and 0.9 s have happened by now; the next would be due at 1.2 s, after the
    // lifetime of 1 s.
    RunUntil(0.95);
    EXPECT_EQ(near.hits.size(), 3u);
    RunUntil(1.02);
    EXPECT_FALSE(area->GetObject().ActiveSelf()) << "its countdown switched it off";
    RunUntil(2.0);
    EXPECT_EQ(near.hits.size(), 3u) << "the pass whose wait ends after the countdown does not happen";
    EXPECT_EQ(far.hits.size(), 3u);
    EXPECT_TRUE(outside.hits.empty());
    // Two monsters struck three times each.
    EXPECT_EQ(raised.size(), 6u) << "a roll and a notification for each strike";
    // Cast to the interface so that both sides of the comparison have the same pointer type.
    EXPECT_EQ(near.strikers[0], static_cast<const IHitInfo*>(area));
    EXPECT_EQ(near.hits[0].Target, &near.GetTransform());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AreaEffectScene, AOneShotEffectStrikesOnceAfterItsDelayAndStaysOn) {
    // The lifetime of 0.1 s is shorter than the delay of 0.2 s, so a countdown, if one ran, would
    // switch the effect off before its strike.
    Configure(Spec::OneShot, 200, 0.1f); // the lifetime means nothing to a one-shot effect
    Fighter& monster = Monster("Imp", {1.0f, 0.0f, 0.0f});
    area->GetObject().SetActive(true);
    RunUntil(0.17);
    EXPECT_TRUE(monster.hits.empty());
    RunUntil(2.0);
    EXPECT_EQ(monster.hits.size(), 1u);
    EXPECT_TRUE(area->GetObject().ActiveSelf());
}

TEST_F(AreaEffectScene, AnObjectWithTwoCollidersInTheSphereIsStruckTwiceAPass) {
    Configure(Spec::OneShot, 0, 0.0f);
    Fighter& monster = Monster("Twin", {1.0f, 0.0f, 0.0f});
    // A second collider beside the one the fighter already has. Its centre at (1, 1.6, 0) is about
    // 1.2 units from the effect's centre, well within 2.
    monster.GetObject().AddComponent<engine::SphereCollider>().SetCenter({0.0f, 1.6f, 0.0f});
    area->GetObject().SetActive(true);
    runtime.StepFrame();
    EXPECT_EQ(monster.hits.size(), 2u);
}

TEST_F(AreaEffectScene, TheStruckRadiusScalesWithTheEffectsOwnXScale) {
    const struct {
        float scale;
        size_t hits;
    } cases[] = {{1.0f, 0u}, {2.0f, 1u}};
    Configure(Spec::OneShot, 0, 0.0f);
    Fighter& monster = Monster("Imp", {2.2f, 0.0f, 0.0f}); // its collider 1.7 beyond the centre
    // The reach is radius times x scale: 1 * 1 = 1 falls short of the collider at 1.7, and 1 * 2 =
    // 2 gets to it.
    area->GetObject().GetComponent<engine::SphereCollider>()->SetRadius(1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        monster.hits.clear();
        area->GetTransform().SetLocalScale({c.scale, 1.0f, 1.0f});
        area->GetObject().SetActive(true);
        runtime.StepFrame();
        EXPECT_EQ(monster.hits.size(), c.hits);
        // Switched off so that the next case is a new activation with a strike of its own.
        area->GetObject().SetActive(false);
    }
}

TEST_F(AreaEffectScene, CastingAgainWhileItIsOnMovesItWithoutRenewingIt) {
    Configure(Spec::Continious, 300, 1.0f);
    Fighter& here = Monster("Imp", {1.0f, 0.0f, 0.0f});
    Fighter& there = Monster("Ogre", {20.0f, 0.0f, 0.0f});
    area->GetObject().SetActive(true);
    RunUntil(0.4);
    area->GetTransform().SetPosition({20.0f, 0.9f, 0.0f}); // what the area spell does at a cast
    // The object is already active, so this starts neither a new loop nor a new lifetime.
    area->GetObject().SetActive(true);
    RunUntil(3.0);
    // The pass at 0.3 s, before the move.
    EXPECT_EQ(here.hits.size(), 1u);
    EXPECT_EQ(there.hits.size(), 2u) << "the passes at 0.6 and 0.9 s, then the old lifetime ends";
}

TEST_F(AreaEffectScene, SwitchedOffByOtherMeansItMakesItsPendingPassAndStops) {
    Configure(Spec::Continious, 300, 1.0f);
    Fighter& monster = Monster("Imp", {1.0f, 0.0f, 0.0f});
    area->GetObject().SetActive(true);
    RunUntil(0.4);
    area->GetObject().SetActive(false); // its particle effect ended, say
    RunUntil(3.0);
    // The pass at 0.3 s and the pending one at 0.6 s, which still comes although the object went
    // off at 0.4 s.
    EXPECT_EQ(monster.hits.size(), 2u) << "the pass of the wait in progress, then the loop's test ends it";
    // lifeTime is the running countdown; about 0.6 s of it was left at the switch.
    EXPECT_GT(area->lifeTime, 0.0f) << "the countdown stopped with the object";
}

TEST_F(AreaEffectScene, SwitchedOnAgainBeforeItsPendingPassItRunsOneLoopOnly) {
    Configure(Spec::Continious, 300, 1.0f);
    Fighter& monster = Monster("Imp", {1.0f, 0.0f, 0.0f});
    area->GetObject().SetActive(true);
    RunUntil(0.4);
    area->GetObject().SetActive(false);
    RunUntil(0.5);
    area->GetObject().SetActive(true); // a new lifetime from here: passes at 0.8, 1.1 and 1.4 s
    RunUntil(0.75);
    // Without the cancelling, the old loop would strike at 0.6 s and the count would be 2.
    EXPECT_EQ(monster.hits.size(), 1u) << "the earlier loop's pending pass is cancelled";
    RunUntil(3.0);
    // One hit from the first activation and three from the second, whose lifetime ends at 1.5 s.
    EXPECT_EQ(monster.hits.size(), 4u);
    EXPECT_FALSE(area->GetObject().ActiveSelf());
}

TEST_F(AreaEffectScene, AFailingPassEndsTheLoopButTheCountdownStillSwitchesItOff) {
    Configure(Spec::Continious, 300, 1.0f);
    engine::SceneObject& stone = runtime.CreateObject("Stone"); // on the hit layers, but no fighter
    stone.SetLayer(kMonsterLayer);
    // One unit from the effect's centre, so every pass would find it.
    stone.GetTransform().SetPosition({-1.0f, 0.9f, 0.0f});
    stone.AddComponent<engine::SphereCollider>();
    area->GetObject().SetActive(true);
    RunUntil(2.0);
    // Had the loop gone on, the passes at 0.6 and 0.9 s would have logged the error again.
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error,
                                         "MissingReferenceError: 'Stone' has no ICombatEntity"),
              1)
        << "one failed pass, and no pass after it";
    EXPECT_FALSE(area->GetObject().ActiveSelf());
}

TEST_F(AreaEffectScene, APeriodOfZeroStrikesOnceAFrameAndEveryFrameEnds) {
    // A lifetime of 10 s is far longer than the twelve frames, so the countdown plays no part.
    Configure(Spec::Continious, 0, 10.0f);
    Fighter& monster = Monster("Imp", {1.0f, 0.0f, 0.0f});
    area->GetObject().SetActive(true);
    runtime.StepFrames(12);
    // Even with no period the loop gives up the frame after each pass; otherwise StepFrames would
    // not return.
    EXPECT_EQ(monster.hits.size(), 12u);
}

} // namespace
