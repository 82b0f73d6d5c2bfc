// The live-monster registry and the player's brain: what each change re-picks, how a tie and a double
// registration go, and how the late step drops a dead target and picks again a step later.
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "src/core/GameEvent.h"
#include "src/core/GameEventListener.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/player/PlayerFsm.h"
#include "tests/src/core/SerializedFields.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Core::AI::BASE::Monster;

class TargetingScene : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::SceneObject& player = runtime.CreateObject("Player");
        brain = &player.AddComponent<Brain>();
        // The driver only receives the target here, so it stays inactive and runs no step of its own.
        engine::SceneObject& driver = runtime.CreateObject("Driver");
        driver.SetActive(false);
        fsm = &driver.AddComponent<Core::FSM::PlayerFsm>();
        testing_support::SetReference(*brain, "stateMachine", fsm);
        captain = &runtime.CreateObject("AICaptain").AddComponent<AICaptain>();
        testing_support::SetReference(*captain, "_brain", brain);
    }

    // A monster as the registry sees it: alive, at this distance from the player. Its object stays
    // inactive so that nothing but the test moves the distance.
    Monster& MakeMonster(float distance) {
        engine::SceneObject& object = runtime.CreateObject("Monster");
        object.SetActive(false);
        Monster& monster = object.AddComponent<Monster>();
        monster.isDead = false;
        monster.distanceToPlayer = distance;
        return monster;
    }

    // The brain's target, which the driver always mirrors.
    const Monster* Target() const {
        EXPECT_EQ(fsm->CurrentTarget, brain->CurrentTarget());
        return brain->CurrentTarget().Get();
    }

    engine::Runtime runtime;
    Brain* brain = nullptr;
    Core::FSM::PlayerFsm* fsm = nullptr;
    AICaptain* captain = nullptr;
};

TEST_F(TargetingScene, AnEmptyRegistryGivesNoTargetAndTheLateStepWaits) {
    runtime.StepFrames(2);
    EXPECT_EQ(Target(), nullptr);
    Monster& stranger = MakeMonster(3.0f);
    captain->RemoveMonster(&stranger);
    runtime.StepFrame();
    EXPECT_EQ(Target(), nullptr);
    captain->AddMonster(&stranger);
    EXPECT_EQ(Target(), &stranger);
}

TEST_F(TargetingScene, TheNearestIsPickedAndATieGoesToTheEarlierRegistration) {
    const struct {
        std::vector<float> distances;
        size_t picked;
    } cases[] = {
        {{10.0f}, 0},
        {{10.0f, 5.0f, 7.0f}, 1},
        {{4.0f, 9.0f, 4.0f}, 0},
        {{8.0f, 2.0f, 2.0f}, 1},
    };
    for (const auto& c : cases) {
        std::vector<Monster*> monsters;
        for (float distance : c.distances) {
            monsters.push_back(&MakeMonster(distance));
            captain->AddMonster(monsters.back());
        }
        EXPECT_EQ(Target(), monsters[c.picked]);
        for (Monster* monster : monsters) {
            captain->RemoveMonster(monster);
        }
        EXPECT_EQ(Target(), nullptr);
    }
}

TEST_F(TargetingScene, ADoubleRegistrationIsUndoneOnceByOneRemoval) {
    Monster& twice = MakeMonster(6.0f);
    captain->AddMonster(&twice);
    captain->AddMonster(&twice);
    ASSERT_EQ(captain->AvailableMonsters.size(), 2u);
    captain->RemoveMonster(&twice);
    ASSERT_EQ(captain->AvailableMonsters.size(), 1u);
    EXPECT_EQ(captain->AvailableMonsters[0], &twice);
    EXPECT_EQ(Target(), &twice);
}

// A monster registers right after its definition, which counts it 25.0 away until its first late step:
// the pick at its registration weighs that against the others' measured distances.
TEST_F(TargetingScene, ANewcomerCountsAsTwentyFiveAtItsRegistration) {
    Monster& far = MakeMonster(30.0f);
    captain->AddMonster(&far);
    Monster& newcomer = MakeMonster(25.0f);
    captain->AddMonster(&newcomer);
    EXPECT_EQ(Target(), &newcomer);
    Monster& near = MakeMonster(24.5f);
    captain->AddMonster(&near);
    EXPECT_EQ(Target(), &near);
}

TEST_F(TargetingScene, ALiveTargetStaysWhenAnotherComesNearerUntilTheRegistryChanges) {
    Monster& first = MakeMonster(10.0f);
    Monster& second = MakeMonster(20.0f);
    captain->AddMonster(&first);
    captain->AddMonster(&second);
    second.distanceToPlayer = 1.0f;
    runtime.StepFrames(2);
    EXPECT_EQ(Target(), &first);
    // Even removing a monster that was never registered picks again.
    captain->RemoveMonster(&MakeMonster(0.5f));
    EXPECT_EQ(Target(), &second);
}

// A dead monster not yet removed can be picked; the next late step drops it from the brain's copy (not
// from the registry) and clears the target, and the late step after that picks again.
TEST_F(TargetingScene, ADeadTargetIsDroppedAtTheNextLateStepAndReplacedAtTheOneAfter) {
    Monster& doomed = MakeMonster(2.0f);
    Monster& other = MakeMonster(9.0f);
    captain->AddMonster(&doomed);
    captain->AddMonster(&other);
    doomed.isDead = true;
    brain->UpdateNerastMonster();
    EXPECT_EQ(Target(), &doomed) << "the pick does not test the death mark";
    runtime.StepFrame();
    EXPECT_EQ(Target(), nullptr);
    EXPECT_EQ(captain->AvailableMonsters.size(), 2u) << "the registry is untouched";
    runtime.StepFrame();
    EXPECT_EQ(Target(), &other);
    // The dead monster left the copy: a re-pick over the copy alone does not find it again.
    brain->UpdateNerastMonster();
    EXPECT_EQ(Target(), &other);
}

TEST_F(TargetingScene, AClearedTargetIsPickedAgainByTheNextLateStep) {
    Monster& only = MakeMonster(4.0f);
    captain->AddMonster(&only);
    brain->SetCurrentTarget(nullptr); // as the player's death does
    runtime.StepFrame();
    EXPECT_EQ(Target(), &only);
}

TEST_F(TargetingScene, LevelUpPlayerRaisesTheLevelUpNotification) {
    GameEvent& levelUp = engine::AssetDatabase::Current().CreateInstance<GameEvent>();
    testing_support::SetReference(*captain, "levelUpEvent", &levelUp);
    engine::SceneObject& banner = runtime.CreateObject("Banner");
    banner.SetActive(false);
    GameEventListener& listener = banner.AddComponent<GameEventListener>();
    listener.Event = &levelUp;
    int raised = 0;
    listener.Response.AddListener([&raised] { ++raised; });
    banner.SetActive(true);
    captain->LevelUpPlayer();
    EXPECT_EQ(raised, 1);
}

} // namespace
