#pragma once
// The whole game's frame as BM_GameFrame plays it, shared with the test that holds a warm frame to no
// allocation: the gameplay scene started as the game starts it, the player fighting among shipped goblins
// held in their states, tapping the four spell buttons in turn, and nobody dying.
#include "bench/BenchFixture.h"
#include "engine/core/Runtime.h"

#include <memory>
#include <optional>
#include <string>

namespace bench {

class GameFrameFight {
public:
    static constexpr int kTapFrames = 40; // one spell button tapped every this many frames

    // A runtime of its own (saves in a scratch folder) with the shipped project, its input the taps for
    // `frames` frames; plays the start-up scene until the gameplay scene is in, then places `goblins`
    // goblins around the player. Throws when the gameplay scene never comes.
    GameFrameFight(int goblins, int frames);
    ~GameFrameFight();
    GameFrameFight(const GameFrameFight&) = delete;
    GameFrameFight& operator=(const GameFrameFight&) = delete;

    engine::Runtime& Runtime() { return *runtime_; }
    const MonsterRings& Monsters() const { return *monsters_; }

private:
    std::string dataFolder_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::optional<MonsterRings> monsters_;
};

} // namespace bench
