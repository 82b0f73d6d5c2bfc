/*
 * Starts the real project and gives a test handles to read and drive it. The constructor registers
 * the types, points the runtime at the given data folder, then loads the assets and the scene and
 * steps one frame. After that, Record and MonsterDies fetch shared assets by name, while Player
 * searches the loaded scene.
 */
#include "tests/src/player/GameSession.h"

#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "src/GameTypes.h"
#include "src/core/TypedGameEvents.h"

#include <stdexcept>

namespace playertest {

namespace {

// Looks in the current database, so a project must be loaded first; an unknown name throws instead
// of handing back null.
template <typename T>
T& Asset(const std::string& name) {
    T* asset = engine::AssetDatabase::Current().Find<T>(name);
    if (asset == nullptr) {
        throw std::logic_error("the project has no asset " + name);
    }
    return *asset;
}

} // namespace

GameSession::GameSession(const std::filesystem::path& dataDir) {
    game::RegisterGameTypes();
    engine::RuntimeSettings settings;
    settings.dataDirectory = dataDir.string();
    runtime_ = std::make_unique<engine::Runtime>(settings);
    engine::LoadProject(*runtime_, RUNEWAKE_ASSETS_DIR);
    runtime_->LoadSceneNow(1);
    runtime_->StepFrame();
}

Core::Player::Data::PlayerData& GameSession::Record() const {
    return Asset<Core::Player::Data::PlayerData>("PlayerData");
}

Core::Player::PlayerDefinition& GameSession::Player() const {
    auto* player = runtime_->FindFirstComponent<Core::Player::PlayerDefinition>();
    if (player == nullptr) {
        throw std::logic_error("the gameplay scene has no player");
    }
    return *player;
}

void GameSession::MonsterDies(int32_t exp) {
    Asset<Core::EVENTS::MonsterDeadEvent::MonsterDeadEvent>("MonsterDeadEvent")
        .Raise(MonsterDeadInfo(exp, glm::vec3(0.0f)));
}

} // namespace playertest
