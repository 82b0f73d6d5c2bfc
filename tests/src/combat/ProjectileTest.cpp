// Projectiles released from their pools: the aim taken once at release, the push, and the strikes on
// objects of their target tag, once per flight.
#include "engine/core/Log.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/combat/MProjectileBehaviour.h"
#include "src/combat/MonsterSpellCaster.h"
#include "src/combat/ProjectileBehaviour.h"
#include "src/core/MPooledProjectile.h"
#include "src/core/MonsterProjectilePool.h"
#include "src/core/ObjectPool.h"
#include "src/core/PooledObject.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "tests/src/combat/StrikeScene.h"
#include "tests/src/core/SerializedFields.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using CORE::General::ObjectPool;
using CORE::General::PooledObject;
using Others::Projectile::MProjectileBehaviour;
using Others::Projectile::ProjectileBehaviour;
using strike_test::Fighter;

// In units per second: a shot covers 5 units in half a second. The distances and step times in the
// tests below are chosen around this value.
constexpr float kSpeed = 10.0f;

// The dot product of two unit quaternions is the cosine of half the angle between them, so this
// tolerance allows about 0.16 degrees. The absolute value makes a quaternion and its negative
// count as equal.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

// Compares the distance between the two points or vectors, not each component, and prints the
// actual value on failure.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f)
        << actual.x << ' ' << actual.y << ' ' << actual.z;
}

// The player's basic-shot pool and its cast point, 1.2 up in front of the player at the origin.
class ProjectileScene : public strike_test::StrikeScene {
protected:
    // The hand is a child of the player, so turning or moving the player carries the cast point
    // along.
    ProjectileScene() {
        hand = &runtime.CreateObject("Hand", &player->GetTransform()).GetTransform();
        hand->SetLocalPosition({0.0f, 0.6f, 0.0f}); // the shot stands at the hand's own offset from it: 1.2
    }

    // An inactive template with a gravity-free body, a small trigger and its visible effect.
    template <typename TBehaviour>
    TBehaviour& MakeTemplate(const char* name, ProjectileBehaviour::Spec spec) {
        engine::SceneObject& bolt = runtime.CreateObject(name);
        bolt.SetActive(false);
        // Without gravity the velocity set by the push stays constant, which the straight-line and
        // unchanged-direction checks need.
        bolt.AddComponent<engine::RigidBody>().SetUseGravity(false);
        engine::SphereCollider& trigger = bolt.AddComponent<engine::SphereCollider>();
        trigger.SetRadius(0.2f);
        trigger.SetIsTrigger(true);
        TBehaviour& behaviour = bolt.AddComponent<TBehaviour>();
        behaviour.spec = spec;
        behaviour.ForceSpeed = kSpeed;
        engine::SceneObject& glow = runtime.CreateObject("Glow", &bolt.GetTransform());
        testing_support::SetReference(behaviour, "mainPrefab", &glow);
        return behaviour;
    }

    ObjectPool& MakePool(ProjectileBehaviour::Spec spec) {
        ProjectileBehaviour& behaviour = MakeTemplate<ProjectileBehaviour>("Basic Shot", spec);
        testing_support::SetReference(behaviour, "spell", &spell);
        PooledObject& item = behaviour.GetObject().AddComponent<PooledObject>();
        // Long enough for a flight past the fighters; tests that need the shot back by expiry have
        // to step more than 2 seconds after its release.
        item.lifeTime = 2.0f;
        engine::SceneObject& object = runtime.CreateObject("BasicShotPool");
        // Well away from the fighters, which stand at z 1.5 to 4, and from the hand, so a shot
        // left at its pool would not pass for a released one.
        object.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        object.SetActive(false);
        ObjectPool& pool = object.AddComponent<ObjectPool>();
        testing_support::SetValue(pool, "poolSize", 1u);
        testing_support::SetReference(pool, "objectToPool", &item);
        object.SetActive(true);
        return pool;
    }

    // Returns the first item of the pool, which is the shot just released as long as the pool
    // holds a single item. Call it again after the earlier shot is back; otherwise the pool grows
    // and the first item may be another shot.
    ProjectileBehaviour& Shoot(ObjectPool& pool) {
        pool.Release(*hand);
        return *pool.pooledObjects.begin()->second->GetObject().GetComponent<ProjectileBehaviour>();
    }

    static const engine::RigidBody& Body(const ProjectileBehaviour& shot) {
        return *shot.GetObject().GetComponent<engine::RigidBody>();
    }
    // The marks are the objects already struck in the present flight; they are read through the
    // serialized field because the class does not offer them to the test directly.
    static std::vector<engine::Handle<engine::SceneObject>> Marks(ProjectileBehaviour& shot) {
        return testing_support::GetValue<std::vector<engine::Handle<engine::SceneObject>>>(shot,
                                                                                           "_markedTargets");
    }

    engine::Transform* hand = nullptr;
};

TEST_F(ProjectileScene, WithoutATargetItFliesAlongTheCastersForwardWithItsReleaseRotation) {
    player->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // facing +x
    ObjectPool& pool = MakePool(ProjectileBehaviour::Spec::Continious);
    // Taken before the release, as the rotation the shot is expected to keep: it flies along +x
    // but is not turned to face that way.
    const glm::quat resting = pool.pooledObjects.begin()->second->GetTransform().GetRotation();

    ProjectileBehaviour& shot = Shoot(pool);
    EXPECT_EQ(shot.GetTransform().GetParent(), nullptr) << "detached from the hand";
    // Read without stepping a frame, so the push has to be given during the release itself.
    ExpectNear(Body(shot).Velocity(), {kSpeed, 0.0f, 0.0f});
    EXPECT_TRUE(SameRotation(shot.GetTransform().GetRotation(), resting));
    EXPECT_EQ(shot.CombatEntity(), static_cast<Core::Combat::ICombatEntity*>(player));
    EXPECT_EQ(player->Instancetransform, &player->GetTransform()) << "the body's root is written into it";
    EXPECT_TRUE(shot.Target.IsEmpty());
    EXPECT_EQ(shot.ID(), 0);
    EXPECT_EQ(shot.Name, "");

    const glm::vec3 start = shot.GetTransform().GetPosition();
    runtime.StepSeconds(0.5);
    const glm::vec3 moved = shot.GetTransform().GetPosition() - start;
    // Half a second at 10 units per second is 5 units; the margin of 0.5 leaves room for how the
    // physics steps fall.
    EXPECT_NEAR(moved.x, kSpeed * 0.5f, kSpeed * 0.05f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ProjectileScene, AContinuousShotStrikesEachMonsterOncePerFlightAndAgainAfterItsNextRelease) {
    Fighter& first = MakeFighter("Imp", {0.0f, 0.0f, 2.0f});
    Fighter& second = MakeFighter("Ogre", {0.0f, 0.0f, 4.0f});
    ObjectPool& pool = MakePool(ProjectileBehaviour::Spec::Continious);
    ProjectileBehaviour& shot = Shoot(pool);
    // In 0.6 seconds the shot covers about 6 units, which takes it past both monsters, at z 2 and
    // z 4.
    runtime.StepSeconds(0.6);
    ASSERT_EQ(first.hits.size(), 1u);
    ASSERT_EQ(second.hits.size(), 1u);
    EXPECT_EQ(first.hits[0].Amount, 10);
    EXPECT_EQ(first.hits[0].Target, &first.GetTransform()) << "the roll names the struck object";
    EXPECT_EQ(first.strikers[0], static_cast<const IHitInfo*>(&shot));
    EXPECT_EQ(first.health, 90);
    // A strike moves Target on to the bone point of the object struck, so after two strikes it
    // names the second monster.
    EXPECT_EQ(shot.Target, second.bonePoint) << "the bone point of the latest strike";
    ASSERT_EQ(raised.size(), 2u) << "the spell's notification, once per strike";
    EXPECT_EQ(raised[0].Target, &first.GetTransform());

    // The shot keeps its velocity and is put back 1.5 units before the first monster; 0.3 seconds
    // carry it 3 units, to about z 3.5 and so through that monster again. The mark from its first
    // strike is what prevents a second hit.
    shot.GetTransform().SetPosition({0.0f, 1.2f, 0.5f}); // through the first monster again
    runtime.StepSeconds(0.3);
    EXPECT_EQ(first.hits.size(), 1u) << "struck once per flight";
    EXPECT_TRUE(shot.GetObject().ActiveSelf());

    // The steps add up to 2.4 seconds (0.6 + 0.3 + 1.5), past the lifetime of 2, so a continuous
    // shot goes back by expiry and not by striking.
    runtime.StepSeconds(1.5); // the lifetime ends
    EXPECT_FALSE(shot.GetObject().ActiveSelf());
    EXPECT_EQ(&Shoot(pool), &shot);
    // The exact value shows that nothing of the earlier push is left: a velocity added to the old
    // one would be 20.
    EXPECT_EQ(Body(shot).Velocity(), glm::vec3(0.0f, 0.0f, kSpeed)) << "reset, then pushed again";
    runtime.StepSeconds(0.3);
    EXPECT_EQ(first.hits.size(), 2u);
    EXPECT_EQ(Errors(), 0);
}

// The bystander stands in the path before the first monster, so the shot has to pass through it.
// The second monster is only half a unit behind the first, where a shot that did not stop at once
// would reach it.
TEST_F(ProjectileScene, AOneShotGoesBackAtItsFirstStrikeAndOnlyObjectsOfItsTagAreStruck) {
    Fighter& bystander = MakeFighter("Villager", {0.0f, 0.0f, 1.5f}, "Untagged");
    Fighter& first = MakeFighter("Imp", {0.0f, 0.0f, 3.0f});
    Fighter& second = MakeFighter("Ogre", {0.0f, 0.0f, 3.5f});
    ObjectPool& pool = MakePool(ProjectileBehaviour::Spec::OneShot);
    ProjectileBehaviour& shot = Shoot(pool);
    // Steps single frames in order to stop in the frame of the strike. Within the loop the shot
    // has to be active unless the first monster has been hit, so going back early, for example at
    // the bystander, fails.
    for (int frame = 0; frame < 60 && first.hits.empty(); ++frame) {
        runtime.StepFrame();
        EXPECT_TRUE(shot.GetObject().ActiveSelf() || !first.hits.empty());
    }
    ASSERT_EQ(first.hits.size(), 1u);
    EXPECT_FALSE(shot.GetObject().ActiveSelf()) << "back in the frame of the strike";
    EXPECT_EQ(shot.GetTransform().GetParent(), &pool.GetTransform());
    EXPECT_EQ(Body(shot).Velocity(), glm::vec3(0.0f)) << "reset on its way back";
    const auto marks = Marks(shot);
    // Marks outlive the return to the pool; they are cleared at the next release, which the end of
    // this test checks.
    ASSERT_EQ(marks.size(), 1u) << "the struck object is still marked";
    EXPECT_EQ(marks[0], &first.GetObject());
    runtime.StepSeconds(1.0);
    EXPECT_TRUE(bystander.hits.empty()) << "another tag, whatever its components";
    EXPECT_TRUE(second.hits.empty());

    Shoot(pool);
    EXPECT_TRUE(Marks(shot).empty()) << "each release starts a new flight";
    EXPECT_EQ(Errors(), 0);
}

// Monster projectiles, released through the shared pool for a caster: they aim at the brain's point on the
// player, and strike what carries their target tag.
class MonsterProjectileScene : public ProjectileScene {
protected:
    // Runs after the base constructor, so the player, the brain and the hand already exist. The
    // target tag is changed to the player's, and the brain's aim point is set to the player's bone
    // point; a test that wants no aim point clears it again.
    MonsterProjectileScene() {
        MProjectileBehaviour& behaviour =
            MakeTemplate<MProjectileBehaviour>("Evil Bolt", ProjectileBehaviour::Spec::OneShot);
        behaviour.TargetTag = "Player";
        CORE::General::MPooledProjectile& item =
            behaviour.GetObject().AddComponent<CORE::General::MPooledProjectile>();
        item.lifeTime = 3.0f;
        engine::SceneObject& object = runtime.CreateObject("MBasicProjectile");
        object.SetActive(false);
        pool = &object.AddComponent<CORE::General::MonsterProjectilePool>();
        testing_support::SetValue(*pool, "poolSize", 1u);
        testing_support::SetReference(*pool, "objectToPool", &item);
        object.SetActive(true);
        testing_support::SetReference(*brain, "GethitTarget", player->bonePoint.Get());
    }

    // A ranged monster at `position`, defined from a record with that attack power, its cast point 1 up.
    MonsterSpellCaster& MakeCaster(const glm::vec3& position, float attackPower = 20.0f) {
        engine::SceneObject& object = runtime.CreateObject("Mage");
        object.GetTransform().SetPosition(position);
        object.SetActive(false);
        auto& monster = object.AddComponent<Core::AI::BASE::Monster>();
        monster.skinnedMesh = &object.AddComponent<engine::SkinnedMeshRenderer>();
        monster.healthbar = &object.AddComponent<engine::Image>();
        monster.TmpName = &object.AddComponent<engine::Text>();
        monster.TmpLevel = &object.AddComponent<engine::Text>();
        monster.playerTransform = &player->GetTransform();
        auto& record = engine::AssetDatabase::Current().CreateInstance<Core::AI::BASE::MonsterBaseData>();
        record.stats.Strength.ExactValue = attackPower;
        record.stats.Vitality.ExactValue = 50.0f;
        // The record has to be applied before the caster's Initialize(), which derives the damage
        // band from the monster's attack power. With the default power of 20 the rolls are
        // expected from 18 to 21.
        monster.Define(record);
        MonsterSpellCaster& caster = object.AddComponent<MonsterSpellCaster>();
        testing_support::SetValue(caster, "spec", MonsterSpellCaster::Spec::Range);
        engine::Transform& staff = runtime.CreateObject("Staff", &object.GetTransform()).GetTransform();
        // The bolt appears at this offset applied twice, once for the staff and once for the
        // bolt's own place under it: 0.5 + 0.5 puts it 1 above the monster.
        staff.SetLocalPosition({0.0f, 0.5f, 0.0f});
        testing_support::SetReference(caster, "castRoot", &staff);
        caster.Initialize();
        object.SetActive(true);
        // The monster's own start-up (no data resource, no configured view fitter) is not this test's.
        runtime.StepFrame();
        engine::Log::ClearCapture();
        return caster;
    }

    // Like Shoot(), it returns the pool's first item, so it names the released bolt as long as no
    // earlier bolt is still out.
    MProjectileBehaviour& Fire(MonsterSpellCaster& caster) {
        pool->Release(caster);
        return *pool->pooledObjects.begin()->second->GetObject().GetComponent<MProjectileBehaviour>();
    }

    CORE::General::MonsterProjectilePool* pool = nullptr;
};

TEST_F(MonsterProjectileScene, ItAimsOnceAtTheCentreOfThePlayersBodyAndDoesNotFollow) {
    MonsterSpellCaster& caster = MakeCaster({3.0f, 0.0f, 8.0f});
    MProjectileBehaviour& bolt = Fire(caster);
    const glm::vec3 from = bolt.GetTransform().GetPosition();
    ExpectNear(from, {3.0f, 1.0f, 8.0f}); // the staff's own offset above its own place
    // From (3, 1, 8) to the bone point at (0, 0.9, 0) is (-3, -0.1, -8), about 8.54 long, so the
    // velocity comes to roughly (-3.51, -0.12, -9.36).
    const glm::vec3 direction = glm::normalize(glm::vec3(0.0f, 0.9f, 0.0f) - from);
    EXPECT_EQ(bolt.Target, player->bonePoint);
    ExpectNear(Body(bolt).Velocity(), direction * kSpeed);
    ExpectNear(bolt.GetTransform().Forward(), direction);
    EXPECT_EQ(bolt.mspellcaster, &caster);

    player->GetTransform().SetPosition({-5.0f, 0.0f, 0.0f}); // steps aside: the bolt flies on as aimed
    // After 0.3 seconds the bolt has covered 3 of those 8.54 units, so it is still in flight when
    // the velocity is read again.
    runtime.StepSeconds(0.3);
    ExpectNear(Body(bolt).Velocity(), direction * kSpeed);
}

// The fallback direction comes from a body that the bolt looks up once and keeps. The second
// caster faces +z and becomes the bolt's mspellcaster, yet the bolt still leaves along +x, the way
// the first one faces.
TEST_F(MonsterProjectileScene, WithoutAnAimPointItFliesAlongTheBodyOfTheFirstMonsterThatFiredIt) {
    testing_support::SetReference(*brain, "GethitTarget", nullptr);
    MonsterSpellCaster& first = MakeCaster({3.0f, 0.0f, 8.0f});
    first.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // facing +x
    MProjectileBehaviour& bolt = Fire(first);
    ExpectNear(Body(bolt).Velocity(), {kSpeed, 0.0f, 0.0f});
    // Ends the wait for the lifetime early, which sends the bolt back so that the second caster
    // gets the same object.
    bolt.GetObject().GetComponent<CORE::General::MPooledProjectile>()->CancelWaitForReturnPool();

    MonsterSpellCaster& second = MakeCaster({-3.0f, 0.0f, 8.0f}); // facing +z
    EXPECT_EQ(&Fire(second), &bolt);
    EXPECT_EQ(bolt.mspellcaster, &second);
    ExpectNear(Body(bolt).Velocity(), {kSpeed, 0.0f, 0.0f}); // along the body found at its first activation
}

// The bolt starts at (3, 1, 8), and the player's bone point, 0.9 above its position, is moved to
// that same place. The direction is then a zero vector, and normalizing that would give NaN, so
// the bolt is expected to keep zero velocity and the identity rotation.
TEST_F(MonsterProjectileScene, ReleasedAtTheHomingPointItGetsNoPush) {
    MonsterSpellCaster& caster = MakeCaster({3.0f, 0.0f, 8.0f});
    player->GetTransform().SetPosition({3.0f, 0.1f, 8.0f}); // its body's centre is where the bolt appears
    MProjectileBehaviour& bolt = Fire(caster);
    EXPECT_EQ(Body(bolt).Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(SameRotation(bolt.GetTransform().GetRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
}

// The caster stands at y 0.2, so the bolt starts at (0, 1.2, 8) and sinks towards 0.9. At the
// ward, halfway along, it is at about 1.05, only 0.15 below the ward's centre and well within the
// two radii of 0.5 and 0.2.
TEST_F(MonsterProjectileScene, AStruckObjectWithoutAHitHandlerIsRolledForAndTheOneShotStillGoesBack) {
    MonsterSpellCaster& caster = MakeCaster({0.0f, 0.2f, 8.0f}, 20.0f);
    engine::SceneObject& wall = runtime.CreateObject("Ward");
    wall.SetTag("Player");
    wall.GetTransform().SetPosition({0.0f, 1.2f, 4.0f});
    wall.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    MProjectileBehaviour& bolt = Fire(caster);
    // One second is well short of the lifetime of 3, so a bolt that is inactive afterwards went
    // back because of its strike.
    runtime.StepSeconds(1.0);
    EXPECT_FALSE(bolt.GetObject().ActiveSelf()) << "back at its first strike";
    // The roll is made and kept even though the ward has no handler to receive it, and it can
    // still be read after the bolt is back in its pool.
    EXPECT_EQ(bolt.damageInfo.Target, &wall.GetTransform());
    EXPECT_GE(bolt.damageInfo.Amount, 18);
    EXPECT_LT(bolt.damageInfo.Amount, 22);
    // Unlike the player's shot, whose Target moves to the bone point of what it strikes.
    EXPECT_EQ(bolt.Target, player->bonePoint) << "a monster's bolt keeps its aim point";
    EXPECT_TRUE(player->hits.empty());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
