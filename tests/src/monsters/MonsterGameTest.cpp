// The shipped gameplay scene, headless: a monster of each kind placed near the player is struck at home,
// angers, chases the player, fights it, is struck down and gives the player its experience. The strikes are
// scripted the way a projectile delivers them: a rolled record and the hit effect, through the goblin's own
// damage intake. And the hit effects of blows on monsters and on the player show, play and are gone.
#include "engine/InterfaceInput.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "src/GameTypes.h"
#include "src/combat/IDamageable.h"
#include "src/combat/IHitInfo.h"
#include "src/core/IEventListener.h"
#include "src/core/TypedGameEvents.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterFSM.h"
#include "src/monsters/MonsterSubState.h"
#include "src/player/PlayerData.h"
#include "src/player/PlayerDefinition.h"
#include "tests/support/CapturedErrors.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Core::AI::BASE::Monster;

class DeathRecord : public CORE::Events::Base::IEventListener<MonsterDeadInfo> {
public:
    void RaiseEvent(MonsterDeadInfo info) override { deaths.push_back(info); }
    std::vector<MonsterDeadInfo> deaths;
};

class ScriptedStrike : public IHitInfo {
public:
    explicit ScriptedStrike(engine::ParticleEffect& effect) { onhitFx = &effect; }
    void On(const engine::Component& struck, int32_t amount) {
        damageInfo = Others::Projectile::DamageInfo(Others::Projectile::HitType::NORMAL, amount,
                                                    &struck.GetTransform());
        engine::FireAndForget(struck.GetComponent<IDamageable>()->GetHit(*this));
    }
};

engine::RuntimeSettings Settings() {
    engine::RuntimeSettings settings;
    settings.dataDirectory = testsupport::ScratchFolder("monster-game").string();
    return settings;
}

// Through the start-up scene into the gameplay scene, with the log captured.
void EnterGameplay(engine::Runtime& runtime) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(true);
    engine::Log::ClearCapture();
    engine::ConnectInterfaceToInput(runtime);
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    runtime.LoadSceneNow(0);
    runtime.StepSeconds(2.0);
}

struct Kind {
    const char* prefab;
    float away;  // from the player, beyond its reach so that it chases first
    int32_t exp; // what its shipped text gives
};

void FightToTheDeath(const Kind& kind) {
    SCOPED_TRACE(kind.prefab);
    game::RegisterGameTypes();
    engine::Runtime runtime(Settings());
    EnterGameplay(runtime);
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    engine::SceneObject& player = *runtime.FindObjectByName("Player");
    auto& progress = *assets.Find<Core::Player::Data::PlayerData>("PlayerData");
    auto& deadEvent = *assets.Find<Core::EVENTS::MonsterDeadEvent::MonsterDeadEvent>("MonsterDeadEvent");
    DeathRecord record;
    deadEvent.RegisterListener(record);
    const int32_t experienceBefore = progress.currentXP;

    // Ahead of the player, nearer than any placed monster: the brain's choice.
    const glm::vec3 home = player.GetTransform().GetPosition() + glm::vec3(0.0f, 0.0f, kind.away);
    engine::SceneObject& body =
        engine::Instantiate(*assets.FindPrefab(kind.prefab), home, glm::quat(0, 0, 1, 0));
    body.SetActive(true); // kinds are stored inactive, for their spawn pools to show them
    Monster& monster = *body.GetComponent<Monster>();
    runtime.StepFrames(2);
    ASSERT_EQ(player.GetComponent<Brain>()->CurrentTarget().Get(), &monster);
    const auto& running = monster.GetComponent<Core::FSM::MonsterFSM>()->activesubStates;

    auto* playerBody = player.GetComponent<Core::Player::PlayerDefinition>();
    const int32_t playerHealth = playerBody->currentHealth;
    ScriptedStrike strike(*assets.FindPrefab("SpellHitSpark")->GetComponent<engine::ParticleEffect>());
    strike.On(monster, 10); // at home: it angers
    EXPECT_TRUE(monster.isAnger);
    std::set<std::string> seen;
    for (int frame = 0; frame < 60 * 20 && record.deaths.empty(); ++frame) {
        for (const auto& state : running) {
            seen.insert(state->GetName());
        }
        // Once it has fought a while, strikes every half second bring it down.
        if (frame > 5 * 60 && frame % 30 == 0 && !monster.isDead) {
            strike.On(monster, 30);
        }
        runtime.StepFrame();
    }
    ASSERT_EQ(record.deaths.size(), 1u) << testsupport::CapturedErrors();
    EXPECT_LT(playerBody->currentHealth, playerHealth) << "its attacks landed";
    EXPECT_TRUE(seen.count("MonsterChaseState"));
    EXPECT_TRUE(seen.count("MonsterFightState"));
    EXPECT_EQ(record.deaths[0].exp, kind.exp);
    EXPECT_EQ(record.deaths[0].exp, monster.givenExp());
    EXPECT_EQ(record.deaths[0].position, monster.GetTransform().GetPosition());
    EXPECT_EQ(progress.currentXP, experienceBefore + kind.exp);
    const auto* shownXp = runtime.FindObjectByName("CurrentXp")->GetComponent<engine::Text>();
    EXPECT_EQ(shownXp->text, std::to_string(progress.currentXP)) << "the display refreshed after the gain";
    EXPECT_EQ(testsupport::CapturedErrors(), "");
    deadEvent.UnRegisterListener(record);
    engine::Log::SetCapture(false);
}

TEST(MonsterGame, EachKindStruckAtHomeChasesFightsDiesAndGivesItsExperience) {
    FightToTheDeath({"Goblin", 8.0f, 33});    // a club, up close
    FightToTheDeath({"EvilMage", 12.0f, 75}); // bolts from the shared pool, from afar
}

// The sparks below the struck object, where the hit handlers place them (at its bone point).
std::vector<engine::ParticleEffect*> SparksOn(const engine::SceneObject& struck, const std::string& spark) {
    std::vector<engine::ParticleEffect*> found;
    std::vector<const engine::Transform*> open{&struck.GetTransform()};
    while (!open.empty()) {
        const engine::Transform* node = open.back();
        open.pop_back();
        if (node->GetObject().GetName() == spark) {
            found.push_back(node->GetObject().GetComponent<engine::ParticleEffect>());
        }
        open.insert(open.end(), node->Children().begin(), node->Children().end());
    }
    return found;
}

struct Struck {
    const char* who;   // "Player", or the prefab of a monster placed far from the player
    const char* spark; // the hit effect its strikers carry
};

class HitSpark : public testing::TestWithParam<Struck> {};

// A blow's spark is shown and plays where it lands, and ends once it has played; blows again and again make
// no new objects, so that a long session of them leaves nothing behind.
TEST_P(HitSpark, PlaysWhereTheBlowLandsEndsAndBlowsAgainMakeNoNewObjects) {
    game::RegisterGameTypes();
    engine::Runtime runtime(Settings());
    EnterGameplay(runtime);
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    engine::SceneObject& player = *runtime.FindObjectByName("Player");
    engine::SceneObject* struck = &player;
    if (std::string(GetParam().who) != "Player") {
        const glm::vec3 far = player.GetTransform().GetPosition() + glm::vec3(0.0f, 0.0f, 30.0f);
        struck = &engine::Instantiate(*assets.FindPrefab(GetParam().who), far, glm::quat(1, 0, 0, 0));
        struck->SetActive(true);
    }
    runtime.StepSeconds(3.0); // the start-up scene's leftovers gone
    ScriptedStrike strike(*assets.FindPrefab(GetParam().spark)->GetComponent<engine::ParticleEffect>());
    const auto shownSparks = [&] {
        std::vector<engine::ParticleEffect*> shown = SparksOn(*struck, GetParam().spark);
        std::erase_if(shown,
                      [](const engine::ParticleEffect* spark) { return !spark->IsActiveAndEnabled(); });
        return shown;
    };

    size_t afterFirstRound = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first blows" : "the same blows again");
        for (int blow = 0; blow < 5; ++blow) {
            strike.On(struck->GetTransform(), 1);
            runtime.StepFrames(6);
        }
        const std::vector<engine::ParticleEffect*> shown = shownSparks();
        ASSERT_FALSE(shown.empty()) << "the latest blows' sparks stand on the one struck";
        for (const engine::ParticleEffect* spark : shown) {
            EXPECT_TRUE(spark->IsPlaying());
        }
        runtime.StepSeconds(1.0); // longer than a spark's emission and its particles' lifetime
        EXPECT_TRUE(shownSparks().empty()) << "every spark has ended";
        if (round == 0) {
            afterFirstRound = engine::ObjectTable::LiveCount();
        }
    }
    EXPECT_EQ(engine::ObjectTable::LiveCount(), afterFirstRound) << "the second round made no objects";
    EXPECT_EQ(testsupport::CapturedErrors(), "");
    engine::Log::SetCapture(false);
}

INSTANTIATE_TEST_SUITE_P(Shipped, HitSpark,
                         testing::Values(Struck{"Goblin", "SpellHitSpark"},
                                         Struck{"EvilMage", "SpellHitSpark"},
                                         Struck{"Player", "MonsterHitSpark"}),
                         [](const testing::TestParamInfo<Struck>& info) {
                             return std::string(info.param.who);
                         });

} // namespace
