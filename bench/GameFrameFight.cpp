#include "bench/GameFrameFight.h"

#include "engine/InterfaceInput.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "src/GameTypes.h"
#include "src/monsters/Monster.h"
#include "src/player/PlayerDefinition.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace bench {

namespace {

// A tap on each of the four spell buttons in turn, one every kTapFrames frames, for `frames` frames; the
// buttons are where the shipped demo's named points say they are on its screen.
engine::InputScript FightingInput(int frames) {
    const std::string demoPath = std::string(RUNEWAKE_ASSETS_DIR) + "/demo/Demo.input.json";
    std::ifstream demoFile(demoPath);
    const nlohmann::json demo = nlohmann::json::parse(demoFile);
    nlohmann::json script = {{"screen", demo.at("screen")}, {"points", demo.at("points")}};
    nlohmann::json& events = script["events"] = nlohmann::json::array();
    const char* const buttons[] = {"Shot", "Mind", "Hope", "Tears"};
    for (int press = 0; 20 + press * GameFrameFight::kTapFrames < frames; ++press) {
        const int frame = 20 + press * GameFrameFight::kTapFrames;
        const char* const button = buttons[press % 4];
        events.push_back({{"frame", frame}, {"touch", 0}, {"action", "down"}, {"position", button}});
        events.push_back({{"frame", frame + 3}, {"touch", 0}, {"action", "up"}, {"position", button}});
    }
    return engine::InputScript::Parse(script.dump(), demoPath + " (its spell buttons)");
}

// A data folder of the fight's own, so that the player's saves stay out of the real one.
std::string ScratchDataFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("runewake-fight-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

} // namespace

GameFrameFight::GameFrameFight(int goblins, int frames) : dataFolder_(ScratchDataFolder()) {
    engine::RuntimeSettings settings;
    settings.dataDirectory = dataFolder_;
    runtime_ = std::make_unique<engine::Runtime>(settings);
    engine::ConnectInterfaceToInput(*runtime_);
    game::RegisterGameTypes();
    engine::LoadProject(*runtime_, RUNEWAKE_ASSETS_DIR);
    runtime_->GetSystem<engine::InputSystem>().SetScript(FightingInput(frames));
    runtime_->LoadSceneNow(0); // the start-up scene, which fades over to the gameplay scene
    engine::SceneObject* player = nullptr;
    for (int frame = 0; frame < 600 && player == nullptr; ++frame) {
        runtime_->StepFrame();
        player = runtime_->FindWithTag("Player");
    }
    if (player == nullptr) {
        throw engine::InvalidOperationError("the start-up scene never loaded the gameplay scene");
    }
    monsters_.emplace(*runtime_, goblins, player->GetTransform().GetPosition(), 5.0f, 40.0f);
    // The fight goes on for as long as it is played: nobody dies, so no kill, level-up or save frame
    // (measured by the level-up benchmark) falls into it.
    for (Core::AI::BASE::Monster* monster : monsters_->Monsters()) {
        monster->health = monster->currenthealth = 1.0e9f;
    }
    player->GetComponent<Core::Player::PlayerDefinition>()->currentHealth = 1'000'000'000;
}

GameFrameFight::~GameFrameFight() {
    monsters_.reset();
    runtime_.reset();
    std::filesystem::remove_all(dataFolder_);
}

} // namespace bench
