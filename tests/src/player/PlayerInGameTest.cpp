// The shipped gameplay scene, headless: the player walks under the on-screen joystick, the follow camera
// keeps behind it, and releasing the joystick stops it.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/view/Camera.h"
#include "src/GameTypes.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Monster.h"
#include "src/player/FreeSuperState.h"
#include "src/player/PlayerFsm.h"
#include "src/player/PlayerSubState.h"
#include "src/player/ThirdPersonController.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The distance the walking rule covers from standing when the joystick is held at full tilt for `frames`
// frames of the headless clock: the speed closes on the walking speed by the clamped lerp, three decimals
// kept, until it is within 0.1 of it.
float WalkedDistance(int frames, float walkingSpeed, float changeRate) {
    float speed = 0.0f;
    float distance = 0.0f;
    for (int frame = 0; frame < frames; ++frame) {
        if (std::abs(speed - walkingSpeed) > 0.1f) {
            speed = std::nearbyint((speed + (walkingSpeed - speed) * std::min(1.0f, kFrame * changeRate)) *
                                   1000.0f) /
                    1000.0f;
        } else {
            speed = walkingSpeed;
        }
        distance += speed * kFrame;
    }
    return distance;
}

class PlayerInGame : public ::testing::Test {
protected:
    PlayerInGame() : runtime(Settings()) {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        game::RegisterGameTypes();
        engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
        runtime.LoadSceneNow(1);
        // The walk is the free player's: the scene's monsters would give the brain a target and turn the
        // player to combat.
        std::vector<Core::AI::BASE::Monster*> monsters;
        runtime.FindComponents(monsters);
        for (Core::AI::BASE::Monster* monster : monsters) {
            AICaptain::Instance().RemoveMonster(monster);
            monster->GetObject().SetActive(false);
        }
        player = runtime.FindObjectByName("Player");
    }

    static engine::RuntimeSettings Settings() {
        engine::RuntimeSettings settings;
        settings.dataDirectory = testsupport::ScratchFolder("player-in-game").string();
        return settings;
    }

    engine::Runtime runtime;
    engine::SceneObject* player = nullptr;
};

TEST_F(PlayerInGame, TheJoystickWalksThePlayerTheDistanceItsSpeedGivesAndTheCameraFollows) {
    ASSERT_NE(player, nullptr);
    runtime.StepFrame();
    const ThirdPersonController* controller = player->GetComponent<ThirdPersonController>();
    ASSERT_NE(controller, nullptr);
    Core::FSM::PlayerFsm* fsm = player->GetComponent<Core::FSM::PlayerFsm>();
    ASSERT_NE(fsm, nullptr);
    ASSERT_EQ(fsm->currentSuperState->GetName(), "FreeState");
    ASSERT_EQ(fsm->currentSuperState->activeStates.size(), 1u);
    EXPECT_EQ(fsm->currentSuperState->activeStates[0]->GetName(), "IdleState");

    // A finger on the joystick's area (which centres on where it lands), then pushed straight up by the whole
    // movement range (a tenth of the 720-pixel side), held two seconds, then lifted.
    const engine::InputScript script = engine::InputScript::Parse(R"({
        "touchScreen": true,
        "events": [
            {"frame": 2, "touch": 0, "action": "down", "position": [200, 200]},
            {"frame": 3, "touch": 0, "action": "move", "position": [200, 272]},
            {"frame": 123, "touch": 0, "action": "up", "position": [200, 272]}
        ]})",
                                                                  "walk.json");
    engine::InputSystem::Current().SetScript(script);
    const glm::vec3 start = player->GetTransform().GetPosition();
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    runtime.StepFrames(2); // the finger lands, then moves
    const glm::vec3 cameraOffset =
        camera->GetTransform().GetPosition() - player->GetTransform().GetPosition();
    EXPECT_EQ(fsm->currentSuperState->activeStates[0]->GetName(), "MoveState");
    runtime.StepFrames(119);

    const glm::vec3 walked = player->GetTransform().GetPosition() - start;
    EXPECT_NEAR(walked.x, 0.0f, 1e-4f);
    EXPECT_NEAR(walked.y, 0.0f, 0.01f); // the capsule rides a contact skin above the ground
    EXPECT_NEAR(walked.z, WalkedDistance(120, controller->MoveSpeed, controller->SpeedChangeRate), 1e-3f);
    EXPECT_GT(walked.z, 3.5f);
    const glm::vec3 followed = camera->GetTransform().GetPosition() - player->GetTransform().GetPosition();
    EXPECT_LT(glm::distance(followed, cameraOffset), 1e-3f);

    // Released: the player slows to a stop along its heading, and idles again.
    runtime.StepFrames(60);
    const glm::vec3 stopped = player->GetTransform().GetPosition();
    runtime.StepFrames(10);
    EXPECT_EQ(player->GetTransform().GetPosition(), stopped);
    EXPECT_EQ(fsm->currentSuperState->activeStates[0]->GetName(), "IdleState");
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "", false), 0);
}

// Until scenes place prefab instances, the scene's player carries the prefab's parts by hand: every component
// of the prefab with the same settings (references aside) before its first frame, and every child.
TEST_F(PlayerInGame, TheScenesPlayerCarriesEveryPartOfThePlayerPrefab) {
    ASSERT_NE(player, nullptr);
    const engine::SceneObject* prefab = engine::AssetDatabase::Current().FindPrefab("Player");
    ASSERT_NE(prefab, nullptr);
    const std::regex reference(R"("instanceID":-?[0-9]+)");
    for (const auto& component : prefab->Components()) {
        const std::string type = engine::TypeRegistry::Instance().TypeOf(*component)->name;
        SCOPED_TRACE(type);
        const engine::Component* placed = nullptr;
        for (const auto& candidate : player->Components()) {
            if (engine::TypeRegistry::Instance().TypeOf(*candidate)->name == type) {
                placed = candidate.get();
            }
        }
        ASSERT_NE(placed, nullptr);
        if (type == "Transform") {
            continue;
        }
        EXPECT_EQ(std::regex_replace(engine::JsonSerializer::WriteObject(*placed), reference, "ref"),
                  std::regex_replace(engine::JsonSerializer::WriteObject(*component), reference, "ref"));
    }
    for (size_t i = 0; i < prefab->ChildCount(); ++i) {
        const engine::SceneObject& child = prefab->Child(i);
        bool found = false;
        for (size_t j = 0; j < player->ChildCount(); ++j) {
            found = found || (player->Child(j).GetName() == child.GetName() &&
                              player->Child(j).GetTransform().GetLocalPosition() ==
                                  child.GetTransform().GetLocalPosition());
        }
        EXPECT_TRUE(found) << child.GetName();
    }
    EXPECT_EQ(player->Layer(), prefab->Layer());
}

} // namespace
