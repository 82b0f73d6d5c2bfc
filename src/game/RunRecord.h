#pragma once
// The tally of one run of the game: kills, deaths, saves and the player's last level and experience. The
// game's code reports to it as things happen; the executable prints its summary when the run ends.
#include "engine/core/EngineSystem.h"

#include <cstdint>
#include <string>

namespace engine {
class Runtime;
}

namespace game {

class RunRecord : public engine::EngineSystem {
public:
    engine::SystemOrder Order() const override { return engine::SystemOrder::Game; }
    explicit RunRecord(engine::Runtime& runtime);

    // Each report goes to the current runtime's record; without a runtime it is dropped.
    static void Kill(int32_t experience);
    static void Death();
    static void Save();
    static void Progress(int32_t level, int32_t experience);

    int64_t Kills() const { return kills; }
    int64_t Deaths() const { return deaths; }
    int64_t Saves() const { return saves; }
    int32_t Level() const { return level; }
    int32_t Experience() const { return experience; }

    // One line: level, experience, kills, deaths, saves, frames and game time.
    std::string Summary() const;

private:
    static RunRecord* Current();

    engine::Runtime& runtime;
    int64_t kills = 0;
    int64_t deaths = 0;
    int64_t saves = 0;
    int32_t level = 0;
    int32_t experience = 0;
};

} // namespace game
