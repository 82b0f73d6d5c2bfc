/*
 * Tallies a run and formats it as one line. The static reports fetch the record through Current()
 * and change it in place, so callers need no record or runtime of their own. Summary adds the
 * frame count and game time from the runtime held by reference, which must outlive the record.
 */
#include "src/game/RunRecord.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cstdio>

namespace game {

RunRecord::RunRecord(engine::Runtime& runtime) : runtime(runtime) {}

RunRecord* RunRecord::Current() {
    return engine::Runtime::HasCurrent() ? &engine::Runtime::Current().GetSystem<RunRecord>() : nullptr;
}

void RunRecord::Kill(int32_t gained) {
    if (RunRecord* record = Current()) {
        ++record->kills;
        // The gain is only logged; the experience total changes through Progress alone.
        engine::Log::Info("Kill " + std::to_string(record->kills) + ": +" + std::to_string(gained) +
                          " experience");
    }
}

void RunRecord::Death() {
    if (RunRecord* record = Current()) {
        ++record->deaths;
    }
}

void RunRecord::Save() {
    if (RunRecord* record = Current()) {
        ++record->saves;
        engine::Log::Info("Saved the game (save " + std::to_string(record->saves) + ")");
    }
}

void RunRecord::Progress(int32_t newLevel, int32_t newExperience) {
    if (RunRecord* record = Current()) {
        // Overwrites, not adds: Progress(1, 90) then Progress(2, 30) leaves level 2, experience
        // 30.
        record->level = newLevel;
        record->experience = newExperience;
    }
}

std::string RunRecord::Summary() const {
    char gameTime[32];
    // Three decimals, so 12.3456 prints as 12.346; longer text is cut to fit the buffer.
    std::snprintf(gameTime, sizeof gameTime, "%.3f", runtime.GameTime());
    return "Run summary: level " + std::to_string(level) + ", experience " + std::to_string(experience) +
           ", kills " + std::to_string(kills) + ", deaths " + std::to_string(deaths) + ", saves " +
           std::to_string(saves) + ", frames " + std::to_string(runtime.FrameCount()) + ", game time " +
           gameTime + " s";
}

} // namespace game
