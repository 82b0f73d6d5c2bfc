#pragma once
// One start of the shipped game, headless, straight into the gameplay scene, with its save in a given
// data folder: the real assets, the real scene, the real save path.
#include "engine/core/Runtime.h"
#include "src/monsters/MonsterDeadInfo.h"
#include "src/player/PlayerData.h"
#include "src/player/PlayerDefinition.h"

#include <filesystem>
#include <memory>

namespace playertest {

class GameSession {
public:
    explicit GameSession(const std::filesystem::path& dataDir);

    Core::Player::Data::PlayerData& Record() const;
    Core::Player::PlayerDefinition& Player() const;
    // Raises the monster-death notification as a dying monster does.
    void MonsterDies(int32_t exp);
    engine::Runtime& Runtime() { return *runtime_; }

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace playertest
