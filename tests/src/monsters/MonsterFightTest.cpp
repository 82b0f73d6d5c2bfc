// The fight loop: its first attack inside the entry, the pause drawn between the monster's bounds, a
// stalled clock, the player's death, and a loop left over from an earlier entry.
#include "engine/core/Runtime.h"
#include "tests/src/monsters/MonsterWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Core::AI::BASE::Monster;
using monstertest::MonsterWorld;
using Frames = std::vector<int64_t>;

class MonsterFight : public ::testing::Test {
protected:
    // An angry monster with the player within its reach; returns the frame in which it entered the fight.
    int64_t StartFight() {
        world.MovePlayer(world.Floor(1.5f, 0));
        monster = &world.Spawn(world.Floor(0, 0));
        world.runtime.StepFrames(2);
        monster->isAnger = true;
        world.runtime.StepFrame();
        return world.runtime.FrameCount();
    }
    bool Fighting() const {
        const auto& running = MonsterWorld::Fsm(*monster).activesubStates;
        return std::find(running.begin(), running.end(), world.fight) != running.end();
    }
    // One pause at 60 frames a second, resumed in the first per-frame phase after it ended.
    static constexpr int64_t Pause = 90;

    MonsterWorld world;
    Monster* monster = nullptr;
};

TEST_F(MonsterFight, TheFirstAttackComesAtTheEntryAndEachNextOnePauseLater) {
    const int64_t entered = StartFight();
    ASSERT_TRUE(Fighting());
    world.runtime.StepFrames(3 * Pause);
    EXPECT_EQ(world.AttackFrames(),
              (Frames{entered, entered + Pause, entered + 2 * Pause, entered + 3 * Pause}));
}

TEST_F(MonsterFight, AStoppedClockStallsTheLoopUntilTimeRunsAgain) {
    const int64_t entered = StartFight();
    world.runtime.StepFrames(30);
    world.runtime.SetTimeScale(0.0f);
    world.runtime.StepFrames(200);
    EXPECT_EQ(world.AttackFrames(), (Frames{entered}));
    world.runtime.SetTimeScale(1.0f);
    world.runtime.StepFrames(Pause);
    EXPECT_EQ(world.AttackFrames(), (Frames{entered, entered + 200 + Pause}));
}

TEST_F(MonsterFight, ThePlayersDeathEndsTheLoopAtTheEndOfThePause) {
    const int64_t entered = StartFight();
    world.runtime.StepFrames(30);
    world.playerdef->isDead = true;
    world.runtime.StepFrames(3 * Pause);
    EXPECT_EQ(world.AttackFrames(), (Frames{entered}));
}

TEST_F(MonsterFight, ALoopLeftFromAnEarlierEntryEndsAtItsNextHead) {
    const int64_t entered = StartFight();
    world.runtime.StepFrames(10);
    world.MovePlayer(world.Floor(6, 0)); // out of reach: fight gives way to chase
    world.runtime.StepFrames(2);
    ASSERT_FALSE(Fighting());
    world.MovePlayer(monster->GetTransform().GetPosition() + glm::vec3(1.5f, 0, 0));
    world.runtime.StepFrames(2);
    ASSERT_TRUE(Fighting());
    const int64_t reentered = world.AttackFrames().back();
    ASSERT_EQ(world.AttackFrames().size(), 2u);
    world.runtime.StepFrames(2 * Pause);
    EXPECT_EQ(world.AttackFrames(), (Frames{entered, reentered, reentered + Pause, reentered + 2 * Pause}))
        << "the first loop ends at its next head without attacking";
}

} // namespace
