/*
 * Checks the life of pooled items: clones are made when the pool is enabled, released under a root
 * or a caster, and returned to a stack when their wait ends or is cancelled. PoolScene covers the
 * general pool and uses probe components to record an item's enable and disable steps.
 * MonsterPoolScene covers the projectile pool, whose releases also write the caster into the
 * projectile. An item has several ways back, so many tests release more often than the stack
 * should allow, to show that no item was pushed twice.
 */
#include "src/core/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "src/combat/MProjectileBehaviour.h"
#include "src/combat/MonsterSpellCaster.h"
#include "src/core/MPooledProjectile.h"
#include "src/core/MonsterProjectilePool.h"
#include "src/core/PooledObject.h"
#include "tests/src/core/SerializedFields.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

using CORE::General::MonsterProjectilePool;
using CORE::General::MPooledProjectile;
using CORE::General::ObjectPool;
using CORE::General::PooledObject;

// The project's pool with its stack test opened, so that an item's own steps can look at the stack.
class ObservedPool : public ObjectPool {
public:
    using ObjectPool::IsStackEmpty;
};

// Records the enable and disable steps of an item, in order, and whether its pool's stack was empty
// during a disable step.
class Probe : public engine::Component {
public:
    void OnEnable() override { steps += "+"; }
    void OnDisable() override {
        steps += "-";
        const PooledObject* item = GetComponent<PooledObject>();
        // The cast relies on PoolScene making its pools as ObservedPool. An item with no pool
        // gives null and is not counted.
        const auto* pool = static_cast<const ObservedPool*>(item != nullptr ? item->Pool() : nullptr);
        // In a pool of one item, an empty stack at this moment would mean the item was hidden
        // before it was pushed back.
        disablesWithEmptyStack += pool != nullptr && pool->IsStackEmpty() ? 1 : 0;
    }
    std::string steps;
    int disablesWithEmptyStack = 0;
};

// Asks for its own item's early return from its enable step.
class CancelOnEnable : public engine::Component {
public:
    // Needs a PooledObject on the same object. It runs inside the release, while the item is being
    // shown.
    void OnEnable() override { GetComponent<PooledObject>()->CancelWaitForReturnPool(); }
};

// A pool of `poolSize` clones of an inactive template with a resting pose of its own, next to a root to
// release under.
class PoolScene : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestType<Probe, engine::Component>("PoolProbe");
        testing_support::RegisterTestType<CancelOnEnable, engine::Component>("PoolCancelOnEnable");
        testing_support::RegisterTestType<ObservedPool, ObjectPool>("ObservedPool");
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        engine::SceneObject& bolt = runtime.CreateObject("Bolt");
        // The clones start out inactive like the template, so a probe's record is still empty when
        // its item is first released.
        bolt.SetActive(false);
        // Position, turn and scale all differ from the defaults, so ExpectAtRest can tell a
        // restored pose from one that was merely reset.
        bolt.GetTransform().SetLocalPosition({1, 2, 3});
        bolt.GetTransform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
        bolt.GetTransform().SetLocalScale(glm::vec3(2));
        bolt.AddComponent<Probe>();
        templateItem = &bolt.AddComponent<PooledObject>();

        engine::SceneObject& rootParent = runtime.CreateObject("Caster");
        rootParent.GetTransform().SetPosition({5, 0, 0});
        root = &runtime.CreateObject("Hand", &rootParent.GetTransform()).GetTransform();
        // The local position (0, 1, 0) differs from the world position (5, 1, 0), so a test can
        // tell which of the two an item was given.
        root->SetLocalPosition({0, 1, 0});
    }

    ObjectPool& MakePool(uint32_t poolSize, float lifeTime) {
        // Has to be set before the pool is enabled below, because the clones are made from the
        // template at that point.
        templateItem->lifeTime = lifeTime;
        engine::SceneObject& object = runtime.CreateObject("Pool");
        object.GetTransform().SetPosition({0, 0, -4});
        // Enabling is what fills the pool, so its size and template must be set while the object
        // is off.
        object.SetActive(false);
        ObjectPool& pool = object.AddComponent<ObservedPool>();
        testing_support::SetValue(pool, "poolSize", poolSize);
        testing_support::SetReference(pool, "objectToPool", templateItem);
        object.SetActive(true);
        return pool;
    }

    // Releases under the root and returns the item handed out (the root's newest child).
    PooledObject& Release(ObjectPool& pool) {
        pool.Release(*root);
        // Needs a life time above zero: with zero the item has left the root again before Release
        // returns.
        return *root->Children().back()->GetObject().GetComponent<PooledObject>();
    }

    // A returned item has to be hidden, back under the pool and in the template's local pose,
    // whatever root it was released under.
    static void ExpectAtRest(const PooledObject& item, const ObjectPool& pool) {
        const engine::Transform& pose = item.GetTransform();
        EXPECT_FALSE(item.GetObject().ActiveSelf());
        EXPECT_EQ(pose.GetParent(), &pool.GetTransform());
        EXPECT_EQ(pose.GetLocalPosition(), glm::vec3(1, 2, 3));
        EXPECT_NEAR(glm::dot(pose.GetLocalRotation(), glm::angleAxis(0.5f, glm::vec3(0, 1, 0))), 1.0f, 1e-6f);
        EXPECT_NEAR(pose.GetLocalScale().x, 2.0f, 1e-6f);
    }

    engine::Runtime runtime;
    PooledObject* templateItem = nullptr;
    engine::Transform* root = nullptr;
};

TEST_F(PoolScene, ItemsLeaveLastInFirstOutAndAnEmptyStackGrowsByOne) {
    // The wait of 10 s is far longer than the test, so items come back through the cancels alone.
    ObjectPool& pool = MakePool(2, 10.0f);
    ASSERT_EQ(pool.pooledObjects.size(), 2u);
    PooledObject& a = Release(pool);
    PooledObject& b = Release(pool);
    EXPECT_NE(&a, &b);
    // Counted while the stack is empty, so the next release has to make a clone.
    const size_t objects = runtime.ObjectCount();
    PooledObject& grown = Release(pool);
    EXPECT_EQ(runtime.ObjectCount(), objects + 1) << "one new clone, nothing else";
    EXPECT_EQ(pool.pooledObjects.size(), 3u);
    // Growth adds an item without changing the configured size.
    EXPECT_EQ(testing_support::GetValue<uint32_t>(pool, "poolSize"), 2u);

    // Returning a and then b leaves b on top of the stack, so b is handed out first and a second.
    a.CancelWaitForReturnPool();
    b.CancelWaitForReturnPool();
    EXPECT_EQ(&Release(pool), &b);
    EXPECT_EQ(&Release(pool), &a);
    (void)grown;
}

TEST_F(PoolScene, AReleasedItemStandsAtTheRootsOwnLocalPositionWithTheWorldTurnAndSizeItHadAtRest) {
    ObjectPool& pool = MakePool(1, 10.0f);
    // A turned, scaled pool and a root turned otherwise: only a re-parenting that keeps the world pose
    // leaves the item's world rotation and scale as they were at rest.
    pool.GetTransform().SetRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0)));
    // The item's own scale of 2 under a pool scaled by 3 gives a world scale of 6. The root is not
    // scaled, so the item has to keep that 6 after the move.
    pool.GetTransform().SetLocalScale(glm::vec3(3));
    root->GetParent()->SetRotation(glm::angleAxis(-0.7f, glm::vec3(0, 0, 1)));
    // The pool holds one item, so the first entry is the one the release below will hand out.
    const PooledObject& resting = *pool.pooledObjects.begin()->second;
    const glm::quat restingRotation = resting.GetTransform().GetRotation();
    const glm::vec3 restingScale = resting.GetTransform().GetLossyScale();

    PooledObject& item = Release(pool);
    ASSERT_EQ(&item, &resting);
    EXPECT_TRUE(item.GetObject().ActiveInHierarchy());
    EXPECT_EQ(item.GetTransform().GetParent(), root);
    // The root's own local position is reused as the item's position under the root, so the item
    // stands one unit away from the root and not on it.
    EXPECT_EQ(item.GetTransform().GetLocalPosition(), glm::vec3(0, 1, 0));
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(item.GetTransform().GetRotation(), restingRotation)), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(item.GetTransform().GetLossyScale() - restingScale), 0.0f, 1e-5f);
    EXPECT_EQ(item.GetObject().GetComponent<Probe>()->steps, "+");
}

TEST_F(PoolScene, ACancelReturnsTheItemBeforeItReturnsAndTheLaterExpiryChangesNothing) {
    ObjectPool& pool = MakePool(1, 0.5f);
    PooledObject& item = Release(pool);
    runtime.StepFrame();
    item.CancelWaitForReturnPool();
    ExpectAtRest(item, pool);
    EXPECT_EQ(item.GetObject().GetComponent<Probe>()->steps, "+-");
    // A second cancel finds the item already at rest and must neither hide it nor push it again.
    item.CancelWaitForReturnPool();
    // Runs past the 0.5 s at which the cancelled wait would have ended.
    runtime.StepSeconds(1.0);
    EXPECT_EQ(item.GetObject().GetComponent<Probe>()->steps, "+-");
    EXPECT_EQ(&Release(pool), &item);
    // The stack is empty now, so this release makes a clone. A second push of the item would have
    // handed it out twice.
    EXPECT_NE(&Release(pool), &item) << "the item was on the stack once";
}

TEST_F(PoolScene, TheReturnWaitRunsInRealTimeWhateverTheTimeScale) {
    ObjectPool& pool = MakePool(1, 0.5f);
    // Game time stands still from here on, so a wait measured in game time would never end.
    runtime.SetTimeScale(0.0f);
    PooledObject& item = Release(pool);
    runtime.StepFrames(29); // 29/60 s of real time
    EXPECT_TRUE(item.GetObject().ActiveSelf());
    // 31 frames make about 0.517 s, just past the life time of 0.5 s.
    runtime.StepFrames(2);
    ExpectAtRest(item, pool);
}

TEST_F(PoolScene, LifeTimeZeroShowsAndReturnsTheItemWithinTheRelease) {
    ObjectPool& pool = MakePool(1, 0.0f);
    // Calls the pool directly, because the helper looks for the item under the root and it is no
    // longer there.
    pool.Release(*root);
    EXPECT_EQ(root->ChildCount(), 0u);
    const PooledObject& item = *pool.pooledObjects.begin()->second;
    EXPECT_EQ(item.GetObject().GetComponent<Probe>()->steps, "+-");
    EXPECT_EQ(item.GetObject().GetComponent<Probe>()->disablesWithEmptyStack, 0)
        << "the item is back on the stack before it is hidden";
    ExpectAtRest(item, pool);
}

TEST_F(PoolScene, ACancelFromTheItemsOwnEnableStepReachesOnlyThePreviousOuting) {
    // Must be added before the pool is made, so that the clones carry it.
    templateItem->GetObject().AddComponent<CancelOnEnable>();
    ObjectPool& pool = MakePool(1, 0.5f);
    // The cancel runs while the item is being enabled, before the wait of this outing can be
    // cancelled. If it did reach the new outing, the item would be back in the pool at once and
    // the root would have no child.
    pool.Release(*root);
    ASSERT_EQ(root->ChildCount(), 1u) << "the first outing had no earlier one to cancel";
    const PooledObject& item = *pool.pooledObjects.begin()->second;
    runtime.StepFrames(29);
    EXPECT_TRUE(item.GetObject().ActiveSelf()) << "its wait runs its full time";
    runtime.StepFrames(2);
    ExpectAtRest(item, pool);
}

TEST_F(PoolScene, AnItemDestroyedWhileOutIsReportedWhenItsWaitEnds) {
    ObjectPool& pool = MakePool(1, 0.5f);
    PooledObject& item = Release(pool);
    runtime.Destroy(item.GetObject());
    // The loss is reported when the 0.5 s wait ends, not when the item is destroyed, so that time
    // has to pass first.
    runtime.StepSeconds(1.0);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error,
                                         "MissingReferenceError: an item of the pool on 'Pool' was destroyed "
                                         "while out, so it cannot return"),
              1);
    // The entry outlives its item and its handle reads null, so code that walks pooledObjects has
    // to expect null items.
    EXPECT_EQ(pool.pooledObjects.size(), 1u);
    EXPECT_EQ(pool.pooledObjects.begin()->second.Get(), nullptr);
}

TEST_F(PoolScene, EveryEnableAddsAnotherPoolSizeClones) {
    ObjectPool& pool = MakePool(3, 1.0f);
    pool.GetObject().SetActive(false);
    pool.GetObject().SetActive(true);
    // Three clones from the first enable and three from the second; disabling the pool does not
    // remove the earlier ones.
    EXPECT_EQ(pool.pooledObjects.size(), 6u);
    EXPECT_EQ(pool.ID, pool.GetInstanceID());
}

// The monster pool: releases name the caster, whose cast point takes the projectile and whose identity
// the projectile carries.
class MonsterPoolScene : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::SceneObject& bolt = runtime.CreateObject("EvilBolt");
        bolt.SetActive(false);
        // A release writes its caster into this component, where CasterOf reads it back.
        bolt.AddComponent<Others::Projectile::MProjectileBehaviour>();
        MPooledProjectile& item = bolt.AddComponent<MPooledProjectile>();
        // Both return waits last this long, one in real time and one in game time; the time scale
        // test below tells them apart.
        item.lifeTime = 1.0f;

        engine::SceneObject& object = runtime.CreateObject("MBasicProjectile");
        object.SetActive(false);
        pool = &object.AddComponent<MonsterProjectilePool>();
        testing_support::SetValue(*pool, "poolSize", 2u);
        testing_support::SetReference(*pool, "objectToPool", &item);
        object.SetActive(true);
    }

    MonsterSpellCaster& MakeCaster(const std::string& name) {
        engine::SceneObject& monster = runtime.CreateObject(name);
        engine::SceneObject& staff = runtime.CreateObject("staff", &monster.GetTransform());
        MonsterSpellCaster& caster = monster.AddComponent<MonsterSpellCaster>();
        // Releases put the projectile under this transform, so a caster without it cannot be
        // served.
        testing_support::SetReference(caster, "castRoot", &staff.GetTransform());
        return caster;
    }

    // Finds the projectile as the newest child of the cast point, which works while its life time
    // is above zero.
    MPooledProjectile& Release(MonsterSpellCaster& caster) {
        pool->Release(caster);
        return *caster.castRoot()->Children().back()->GetObject().GetComponent<MPooledProjectile>();
    }

    static const Core::Combat::IMonsterCaster* CasterOf(const MPooledProjectile& item) {
        return item.GetObject().GetComponent<Others::Projectile::MProjectileBehaviour>()->mspellcaster.Get();
    }

    engine::Runtime runtime;
    MonsterProjectilePool* pool = nullptr;
};

TEST_F(MonsterPoolScene, EachReleaseCarriesItsOwnCaster) {
    MonsterSpellCaster& first = MakeCaster("Mage");
    MonsterSpellCaster& second = MakeCaster("Shaman");
    MPooledProjectile& a = Release(first);
    MPooledProjectile& b = Release(second);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(CasterOf(a), &first);
    EXPECT_EQ(CasterOf(b), &second);
    a.CancelWaitForReturnPool();
    // Both items were out and a alone came back, so the second caster gets a. The next line checks
    // that the identity left by the first caster was overwritten.
    EXPECT_EQ(&Release(second), &a);
    EXPECT_EQ(CasterOf(a), &second);
}

TEST_F(MonsterPoolScene, ACasterWithoutACastPointFailsWithoutTakingAProjectile) {
    MonsterSpellCaster& rootless = runtime.CreateObject("Golem").AddComponent<MonsterSpellCaster>();
    EXPECT_THROW(pool->Release(rootless), engine::MissingReferenceError);
    MonsterSpellCaster& caster = MakeCaster("Mage");
    MPooledProjectile& a = Release(caster);
    MPooledProjectile& b = Release(caster);
    EXPECT_NE(&a, &b);
    // Had the failed release taken a projectile off the stack, the second good one would have had
    // to grow the pool to three.
    EXPECT_EQ(pool->pooledObjects.size(), 2u) << "both projectiles were still in the stack";
}

TEST_F(MonsterPoolScene, TheGameTimeReturnComesBackThroughTheReleaseAndNeverPushesTwice) {
    MonsterSpellCaster& caster = MakeCaster("Mage");
    runtime.SetTimeScale(2.0f); // the game-time return (1 s of game time) comes first
    MPooledProjectile& out = Release(caster);
    // Starts the game-time return beside the real-time wait that the release began, so two returns
    // now compete for one item.
    out.ReturnToPoolWithDelay().Forget();
    MPooledProjectile* resting = nullptr;
    // The pool holds two items, so the one that is not out is the one still in the stack.
    for (const auto& [id, item] : pool->pooledObjects) {
        resting = item.Get() != &out ? item.Get() : resting;
    }
    resting->ReturnToPoolWithDelay().Forget(); // it waits in the stack: it must not be pushed again
    runtime.StepSeconds(1.1);                  // 0.55 s of real time: before the real-time wait of 1 s ends
    EXPECT_FALSE(out.GetObject().ActiveSelf());
    // Another 2 s of game time is 1 s of real time, 1.55 s in all, so the real-time wait of 1 s
    // also ends. It finds the item already returned and must leave the stack alone.
    runtime.StepSeconds(2.0);

    MPooledProjectile& next = Release(caster);
    MPooledProjectile& after = Release(caster);
    // An item pushed twice could be handed out to both releases.
    EXPECT_NE(&next, &after);
    EXPECT_EQ(pool->pooledObjects.size(), 2u);
    // With both items out the stack must be empty, so a third release has to grow the pool; a
    // leftover duplicate would have kept the count at two.
    MPooledProjectile& grown = Release(caster);
    EXPECT_EQ(pool->pooledObjects.size(), 3u) << "two items, each on the stack once";
    (void)grown;
}

} // namespace
