// A minute of the shipped gameplay scene, headless: the starting groups appear at their points, the player
// targets the nearest registered monster, a mage's bolt strikes the player, killed monsters come back at
// their own points after the respawn time, and the level-up those kills bring adds the next level's group.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/fx/ParticleEffect.h"
#include "src/GameTypes.h"
#include "src/combat/IHitInfo.h"
#include "src/core/MPooledProjectile.h"
#include "src/core/MonsterProjectilePool.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"
#include "src/monsters/MPooledObj.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/monsters/MonsterEventHandler.h"
#include "src/monsters/MonsterFSM.h"
#include "src/monsters/MonsterObjPool.h"
#include "src/player/PlayerData.h"
#include "src/player/PlayerDefinition.h"
#include "src/player/PlayerFsm.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Core::AI::BASE::Monster;

// What the player's spells would hand a struck monster: a rolled record and the shipped hit spark.
class Strike : public IHitInfo {
public:
    Strike(int32_t amount, const engine::ParticleEffect& spark) {
        damageInfo.Amount = amount;
        onhitFx = &spark;
    }
};

class SpawningInGame : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCapture();
        settings.dataDirectory = testsupport::ScratchFolder("spawning-in-game").string();
        settings.seed = 7;
        runtime = std::make_unique<engine::Runtime>(settings);
        game::RegisterGameTypes();
        engine::LoadProject(*runtime, RUNEWAKE_ASSETS_DIR);
        runtime->LoadSceneNow(1);
        player = runtime->FindObjectByName("Player");
        ASSERT_NE(player, nullptr);
        brain = player->GetComponent<Brain>();
        ASSERT_NE(brain, nullptr);
        spark = engine::AssetDatabase::Current()
                    .FindPrefab("SpellHitSpark")
                    ->GetComponent<engine::ParticleEffect>();
        ASSERT_NE(spark, nullptr);
    }
    void TearDown() override { engine::Log::SetCapture(false); }

    const std::vector<Brain::MonsterHandle>& Registry() const {
        return AICaptain::Instance().AvailableMonsters;
    }
    bool Registered(const Monster& monster) const {
        return std::find(Registry().begin(), Registry().end(), &monster) != Registry().end();
    }
    // The registry's nearest monster by the distances measured now; the earlier registration on a tie.
    const Monster* NearestRegistered() const {
        const Monster* best = nullptr;
        for (const Brain::MonsterHandle& entry : Registry()) {
            if (best == nullptr || best->distanceToPlayer > entry->distanceToPlayer) {
                best = entry.Get();
            }
        }
        return best;
    }
    // Every monster of a pool with the pool's spawn point it stands on: while they idle at home, each
    // stands at its own point (the navigation agent keeps it on the mesh, a little above the ground).
    struct Placed {
        Monster* monster;
        glm::vec3 point;
    };
    std::vector<Placed> MonstersOf(const std::string& poolName) const {
        const engine::Transform& pool = runtime->FindObjectByName(poolName)->GetTransform();
        std::vector<Placed> placed;
        for (size_t n = 0; n < pool.ChildCount(); ++n) {
            const glm::vec3 point = pool.GetChild(n)->GetPosition();
            for (const auto& [id, item] :
                 pool.GetObject().GetComponent<CORE::General::MonsterObjPool>()->pooledObjects) {
                if (glm::distance(item->GetTransform().GetPosition(), point) < 0.15f) {
                    placed.push_back({item->GetComponent<Monster>(), point});
                }
            }
        }
        return placed;
    }
    void Hit(Monster& monster, int32_t amount) {
        Strike strike(amount, *spark);
        monster.GetComponent<Core::AI::BASE::MonsterEventHandler>()->GetHit(strike).Forget();
    }
    // Steps frames up to that game time, checking after each that the target is a registered monster (or
    // a dead one its brain has not dropped yet) whenever the registry holds any.
    void StepUntil(double gameTime) {
        while (runtime->GameTime() < gameTime) {
            runtime->StepFrame();
            const Monster* target = brain->CurrentTarget().Get();
            if (!Registry().empty()) {
                ASSERT_NE(target, nullptr) << "at " << runtime->GameTime();
                EXPECT_TRUE(Registered(*target) || target->isDead) << "at " << runtime->GameTime();
            }
            EXPECT_EQ(player->GetComponent<Core::FSM::PlayerFsm>()->CurrentTarget, brain->CurrentTarget());
        }
    }
    int32_t PlayerHealth() const {
        return player->GetComponent<Core::Player::PlayerDefinition>()->currentHealth;
    }

    engine::RuntimeSettings settings;
    std::unique_ptr<engine::Runtime> runtime;
    engine::SceneObject* player = nullptr;
    Brain* brain = nullptr;
    const engine::ParticleEffect* spark = nullptr;
};

TEST_F(SpawningInGame, AMinuteOfSpawnsTargetsBoltsRespawnsAndALevelUp) {
    // The starting groups wait their initial second before they are placed.
    StepUntil(0.95);
    EXPECT_TRUE(Registry().empty());
    StepUntil(2.2);
    const std::vector<Placed> goblins = MonstersOf("Woods Goblins");
    const std::vector<Placed> mages = MonstersOf("Ruins Mages");
    ASSERT_EQ(goblins.size(), 3u) << "one goblin at each point";
    ASSERT_EQ(mages.size(), 2u) << "one mage at each point";
    for (const std::vector<Placed>* group : {&goblins, &mages}) {
        for (const Placed& placed : *group) {
            EXPECT_TRUE(placed.monster->GetObject().ActiveSelf());
            EXPECT_TRUE(Registered(*placed.monster));
        }
    }
    EXPECT_EQ(Registry().size(), 5u);
    EXPECT_EQ(player->GetComponent<Core::FSM::PlayerFsm>()->currentSuperState->GetName(), "CombatState");

    // A mage struck at home turns on the player standing within its range; its bolt strikes the player.
    Monster& mage = *mages[0].monster;
    player->GetTransform().SetPosition({24, 0, 0});
    const int32_t fullHealth = PlayerHealth();
    Hit(mage, 1);
    StepUntil(runtime->GameTime() + 3.0);
    EXPECT_LT(PlayerHealth(), fullHealth) << "a bolt struck the player";
    const auto& bolts =
        *runtime->FindObjectByName("MBasicProjectile")->GetComponent<CORE::General::MonsterProjectilePool>();
    EXPECT_GE(bolts.pooledObjects.size(), 6u);
    player->GetTransform().SetPosition({0, 0, 0});
    StepUntil(runtime->GameTime() + 1.0);

    // A killed monster leaves the registry, and the removal picks the nearest remaining one.
    Monster& goblin = *goblins[0].monster;
    Hit(goblin, 10000);
    runtime->StepFrame();
    ASSERT_FALSE(Registered(goblin));
    EXPECT_EQ(brain->CurrentTarget().Get(), NearestRegistered());
    const double goblinDied = runtime->GameTime();

    // The mage's death brings the experience past the first requirement: the level-up adds the crags' group.
    Hit(mage, 10000);
    runtime->StepFrame();
    ASSERT_FALSE(Registered(mage));
    EXPECT_EQ(brain->CurrentTarget().Get(), NearestRegistered());
    const double mageDied = runtime->GameTime();
    EXPECT_EQ(engine::AssetDatabase::Current().Find<Core::Player::Data::PlayerData>("PlayerData")->level(),
              2);
    StepUntil(runtime->GameTime() + 1.7);
    std::vector<const Monster*> crags;
    for (const Brain::MonsterHandle& entry : Registry()) {
        if (glm::distance(entry->GetTransform().GetPosition(), glm::vec3(-28, 0, 2)) < 12.0f) {
            crags.push_back(entry.Get());
        }
    }
    EXPECT_EQ(crags.size(), 3u) << "the level-2 group appears at the crags";

    // Corpse time, then the respawn time: each comes back at its own point, alive and registered.
    StepUntil(goblinDied + 3.0 + 10.0 - 0.1);
    EXPECT_FALSE(goblin.GetObject().ActiveSelf());
    StepUntil(goblinDied + 3.0 + 10.0 + 0.1);
    EXPECT_TRUE(goblin.GetObject().ActiveSelf());
    EXPECT_TRUE(Registered(goblin));
    EXPECT_LT(glm::distance(goblin.GetTransform().GetPosition(), goblins[0].point), 0.15f);
    StepUntil(mageDied + 3.0 + 12.0 + 0.1);
    EXPECT_TRUE(Registered(mage));
    EXPECT_LT(glm::distance(mage.GetTransform().GetPosition(), mages[0].point), 0.15f);

    StepUntil(60.0);
    EXPECT_EQ(Registry().size(), 8u);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "", false), 0);
}

// A kind whose data resource is missing: its monster is shown by its pool but stays inert. It is never
// registered, so it can be neither targeted nor killed for no experience; its driver does not run; and
// each activation reads the resource again.
TEST_F(SpawningInGame, AMonsterWhoseDataIsMissingStaysInertAndRetriesAtEachActivation) {
    // The template is a goblin renamed, kept under an inactive holder so that it never wakes itself.
    engine::SceneObject& holder = runtime->CreateObject("Templates");
    holder.SetActive(false);
    engine::SceneObject& kind =
        engine::Instantiate(*engine::AssetDatabase::Current().FindPrefab("Goblin"), &holder.GetTransform());
    kind.GetComponent<Monster>()->_name = "Nobody";
    engine::SceneObject& object = runtime->CreateObject("Nobody Pool");
    object.SetActive(false);
    auto& pool = object.AddComponent<CORE::General::MonsterObjPool>();
    engine::Transform& point = runtime->CreateObject("Point", &object.GetTransform()).GetTransform();
    point.SetPosition({-10, 0, -10});
    const engine::TypeInfo& type = *engine::TypeRegistry::Instance().Of<CORE::General::MonsterObjPool>();
    const engine::FieldInfo& objectToPool = *type.FindField("objectToPool");
    objectToPool.reference.set(objectToPool.address(&pool), kind.GetComponent<CORE::General::MPooledObj>());
    *static_cast<std::vector<engine::Handle<engine::Transform>>*>(
        type.FindField("spawnList")->address(&pool)) = {&point};
    object.SetActive(true);
    StepUntil(2.2);

    ASSERT_EQ(pool.pooledObjects.size(), 1u);
    Monster& nobody = *pool.pooledObjects.begin()->second->GetComponent<Monster>();
    const std::string failed = "Failed to load data for Nobody in Resources/MonstersData/";
    EXPECT_TRUE(nobody.GetObject().ActiveSelf());
    EXPECT_FALSE(Registered(nobody));
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, failed), 1);
    EXPECT_EQ(Registry().size(), 5u) << "the shipped groups only";

    Core::Player::Data::PlayerData& progress =
        *engine::AssetDatabase::Current().Find<Core::Player::Data::PlayerData>("PlayerData");
    const int32_t experience = progress.currentXP;
    // An area effect may still reach it: the hit effect finds no bone point on an undefined body.
    EXPECT_THROW(Hit(nobody, 10000), engine::MissingReferenceError);
    StepUntil(runtime->GameTime() + 5.0);
    EXPECT_EQ(progress.currentXP, experience) << "no death, no experience";
    EXPECT_TRUE(nobody.GetComponent<Core::FSM::MonsterFSM>()->activesubStates.empty()) << "its driver stands";
    EXPECT_TRUE(nobody.GetObject().ActiveSelf()) << "never returned to its pool";

    nobody.GetObject().SetActive(false);
    nobody.GetObject().SetActive(true);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, failed), 2)
        << "the activation read it again";
    EXPECT_FALSE(Registered(nobody));
}

} // namespace
