// The hit effects' pool: a copy stands where a fresh clone would, plays as one, rests once its play has
// ended and is taken again by a later hit; templates that do not remove themselves are cloned every time.
#include "src/core/HitEffectPool.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/fx/ParticleEffect.h"
#include "src/GameTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using CORE::General::HitEffectPool;
using engine::ParticleEffect;
using engine::ParticleStopAction;

// A spark template under a switched-off holder (as prefabs are kept), and two bone points to strike.
class HitEffects : public ::testing::Test {
protected:
    // Also called by hand between the cases of the template test, where it points spark and both
    // bones at fresh objects in the same runtime.
    void SetUp() override {
        game::RegisterGameTypes();
        engine::SceneObject& holder = runtime.CreateObject("Templates");
        // Hides the template through its parent while leaving its own active flag on, so a copy
        // placed under an active bone is visible at once.
        holder.SetActive(false);
        engine::SceneObject& object = runtime.CreateObject("Spark", &holder.GetTransform());
        object.GetTransform().SetLocalPosition({0, 0.5f, 0});
        object.GetTransform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
        spark = &object.AddComponent<ParticleEffect>();
        // Emission for 0.2 s and particles that live 0.3 s make a play last about 0.5 s; the step
        // lengths in the tests below are chosen around that sum.
        spark->duration = 0.2f;
        spark->startLifetime = 0.3f;
        // The pool reuses copies of a template with this stop action; the cases with None and
        // Deactivate below expect a new clone for every hit.
        spark->stopAction = ParticleStopAction::Destroy;
        first = &runtime.CreateObject("FirstBone").GetTransform();
        second = &runtime.CreateObject("SecondBone").GetTransform();
    }

    // Take puts a copy under the bone and Play starts it, the two steps a hit makes. The copy
    // counts as busy until it has played out, so a second call straight afterwards gets another
    // one.
    ParticleEffect& Hit(engine::Transform& bone) {
        ParticleEffect& effect = HitEffectPool::Of(runtime).Take(*spark, bone);
        effect.Play();
        return effect;
    }

    // Call it right after a hit, before any step, because it expects a play time of exactly 0.
    // Position and rotation are compared in the bone's local space with the template's own values.
    static void ExpectPlayingLikeAClone(const ParticleEffect& effect, const engine::Transform& bone) {
        EXPECT_EQ(effect.GetTransform().GetParent(), &bone);
        EXPECT_EQ(effect.GetTransform().GetLocalPosition(), glm::vec3(0, 0.5f, 0));
        // The dot product of two equal unit quaternions is 1, which allows for rounding where
        // comparing the components exactly would not.
        EXPECT_NEAR(
            glm::dot(effect.GetTransform().GetLocalRotation(), glm::angleAxis(0.5f, glm::vec3(0, 1, 0))),
            1.0f, 1e-6f);
        EXPECT_TRUE(effect.GetObject().ActiveInHierarchy());
        EXPECT_TRUE(effect.IsEmitting());
        EXPECT_EQ(effect.Time(), 0.0f);
    }

    engine::Runtime runtime;
    ParticleEffect* spark = nullptr;
    engine::Transform* first = nullptr;
    engine::Transform* second = nullptr;
};

TEST_F(HitEffects, ACopyThatHasPlayedOutRestsAndTheNextHitTakesItUnderItsOwnBone) {
    ParticleEffect& played = Hit(*first);
    ExpectPlayingLikeAClone(played, *first);
    // 0.45 s lies between the end of emission at 0.2 s and the end of the last particles at about
    // 0.5 s; the next step passes that end.
    runtime.StepSeconds(0.45);
    EXPECT_TRUE(played.IsPlaying()) << "the last particles still live";
    runtime.StepSeconds(0.1);
    EXPECT_FALSE(played.IsPlaying());
    EXPECT_FALSE(played.GetObject().ActiveSelf()) << "switched off where a clone would be destroyed";
    // Gives a destruction requested at the end of the play a frame to take effect before the
    // handle is checked.
    runtime.StepFrame();
    ASSERT_TRUE(engine::Handle<ParticleEffect>(&played).IsAlive());

    // Spoils the resting pose on purpose, so the next check passes only if taking the copy
    // restores the template's local pose.
    played.GetTransform().SetLocalPosition({9, 9, 9});
    ParticleEffect& again = Hit(*second);
    EXPECT_EQ(&again, &played);
    ExpectPlayingLikeAClone(again, *second);
    EXPECT_EQ(first->ChildCount(), 0u);
    EXPECT_EQ(HitEffectPool::Of(runtime).CopiesOf(*spark), 1u);
}

TEST_F(HitEffects, HitsWhileEveryCopyPlaysMakeOneMoreEach) {
    ParticleEffect& one = Hit(*first);
    // At 0.3 s the first copy no longer emits but still has live particles, so it must not be
    // handed out again.
    runtime.StepSeconds(0.3);
    ParticleEffect& two = Hit(*first);
    ParticleEffect& three = Hit(*second);
    EXPECT_NE(&one, &two);
    EXPECT_NE(&two, &three);
    EXPECT_EQ(first->ChildCount(), 2u);
    EXPECT_EQ(HitEffectPool::Of(runtime).CopiesOf(*spark), 3u);
    runtime.StepSeconds(1.0);
    // All three hits strike the second bone, where one copy rests, so the two resting under the
    // first bone have to move over.
    for (int hit = 0; hit < 3; ++hit) {
        Hit(*second);
    }
    EXPECT_EQ(HitEffectPool::Of(runtime).CopiesOf(*spark), 3u) << "the three resting copies serve again";
}

TEST_F(HitEffects, AHitTakesACopyRestingUnderItsOwnBoneFirst) {
    ParticleEffect& onFirst = Hit(*first);
    ParticleEffect& onSecond = Hit(*second);
    runtime.StepSeconds(1.0);
    // The bones are struck in the reverse of the first order. A pool that handed out its oldest
    // resting copy would give onFirst here.
    EXPECT_EQ(&Hit(*second), &onSecond);
    EXPECT_EQ(&Hit(*first), &onFirst);
    EXPECT_EQ(first->ChildCount(), 1u);
    EXPECT_EQ(second->ChildCount(), 1u);
}

TEST_F(HitEffects, ACopyHiddenWithItsBoneWhilePlayingPlaysOutWhenTheBoneComesBack) {
    ParticleEffect& hidden = Hit(*first);
    // The copy is now inactive through its parent, but its play has not ended. Treating an
    // inactive copy as a resting one would pull it away from its bone.
    first->GetObject().SetActive(false);
    ParticleEffect& other = Hit(*second);
    EXPECT_NE(&other, &hidden) << "not ended: it belongs to its bone still";
    runtime.StepSeconds(1.0);
    first->GetObject().SetActive(true);
    EXPECT_TRUE(hidden.IsPlaying()) << "plays again on its enable step, as a clone left there would";
    // The play that began again when the bone was enabled needs its 0.5 s before the copy can be
    // taken.
    runtime.StepSeconds(1.0);
    EXPECT_EQ(&Hit(*first), &hidden) << "at rest once it has played out";
}

TEST_F(HitEffects, CopiesDestroyedWithTheirBoneAreDropped) {
    Hit(*first);
    runtime.Destroy(first->GetObject());
    // Lets the destruction of the bone, and of the copy under it, take effect before the copies
    // are counted.
    runtime.StepFrame();
    EXPECT_EQ(HitEffectPool::Of(runtime).CopiesOf(*spark), 0u);
    ExpectPlayingLikeAClone(Hit(*second), *second);
}

TEST_F(HitEffects, TemplatesThatDoNotRemoveThemselvesAreClonedForEveryHit) {
    const struct {
        const char* what;
        void (*change)(ParticleEffect& spark, engine::Runtime& runtime);
    } cases[] = {
        {"kept when played",
         [](ParticleEffect& s, engine::Runtime&) {
             s.stopAction = ParticleStopAction::None;
         }},
        {"switched off when played",
         [](ParticleEffect& s, engine::Runtime&) {
             s.stopAction = ParticleStopAction::Deactivate;
         }},
        {"a tree of objects",
         [](ParticleEffect& s, engine::Runtime& r) {
             r.CreateObject("Glow", &s.GetTransform());
         }},
        {"an inactive template",
         [](ParticleEffect& s, engine::Runtime&) {
             s.GetObject().SetActive(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*spark, runtime);
        engine::Transform& bone = runtime.CreateObject("Bone").GetTransform();
        // Keeps the number rather than a reference, because the first clone may be destroyed
        // during the step that follows.
        const int32_t firstHit = Hit(bone).GetInstanceID();
        runtime.StepSeconds(1.0);
        EXPECT_NE(Hit(bone).GetInstanceID(), firstHit);
        // Clones made for such templates are not kept by the pool, so they do not count as its
        // copies.
        EXPECT_EQ(HitEffectPool::Of(runtime).CopiesOf(*spark), 0u);
        // Replaces the changed template, so the changes of one case do not carry over into the
        // next.
        SetUp();
    }
}

// The shipped sparks of the spells and of the monsters' bolts show when they strike and come back.
TEST(ShippedHitEffects, ShowWhereTheyStrikeAndServeAgainOnceTheyHavePlayed) {
    game::RegisterGameTypes();
    engine::Runtime runtime;
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    engine::Transform& bone = runtime.CreateObject("Bone").GetTransform();
    for (const char* name : {"SpellHitSpark", "MonsterHitSpark"}) {
        SCOPED_TRACE(name);
        const ParticleEffect& spark =
            *engine::AssetDatabase::Current().FindPrefab(name)->GetComponent<ParticleEffect>();
        ParticleEffect& shown = HitEffectPool::Of(runtime).Take(spark, bone);
        shown.Play();
        EXPECT_TRUE(shown.GetObject().ActiveInHierarchy());
        EXPECT_TRUE(shown.IsPlaying());
        // Each shipped spark has to play out within this second, or the checks below fail.
        runtime.StepSeconds(1.0);
        EXPECT_FALSE(shown.IsPlaying());
        EXPECT_EQ(&HitEffectPool::Of(runtime).Take(spark, bone), &shown);
    }
}

} // namespace
