// The shipped gameplay scene, headless: the player walks under the on-screen joystick, the follow camera
// keeps behind it, and releasing the joystick stops it.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/json/JsonValue.h"
#include "engine/data/json/TextFile.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "src/GameTypes.h"
#include "src/combat/SpellButton.h"
#include "src/combat/SpellCaster.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"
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
#include <map>
#include <regex>
#include <set>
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

// Every object and component of the tree under `object` by its place in the tree ("HUD/HealthBar#2").
void NameParts(const engine::SceneObject& object, const std::string& path,
               std::map<int32_t, std::string>& names) {
    names[object.GetInstanceID()] = path;
    for (size_t c = 0; c < object.Components().size(); ++c) {
        names[object.Components()[c]->GetInstanceID()] = path + "#" + std::to_string(c);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        NameParts(object.Child(i), path + "/" + object.Child(i).GetName(), names);
    }
}

// Serialized fields with each reference into the tree written as its place there, so that two copies of one
// tree read alike; references out of the tree keep their instance numbers.
std::string InTreeTerms(const std::string& json, const std::map<int32_t, std::string>& names) {
    static const std::regex reference(R"("instanceID":(-?[0-9]+))");
    std::string text;
    auto last = json.cbegin();
    for (auto it = std::sregex_iterator(json.begin(), json.end(), reference); it != std::sregex_iterator();
         ++it) {
        const auto found = names.find(std::stoi((*it)[1].str()));
        text.append(last, (*it)[0].first);
        text += found != names.end() ? "\"in tree\":\"" + found->second + "\"" : (*it)[0].str();
        last = (*it)[0].second;
    }
    return text.append(last, json.cend());
}

// The parts of `object` that its file made, after its transform: an interface element under a canvas gains
// a rectangle when it first runs, which `made` (the same object as the file left it) does not have.
std::vector<const engine::Component*> FileParts(const engine::SceneObject& object,
                                                const engine::SceneObject& made) {
    const bool hasRectangle = made.GetComponent<engine::RectTransform>() != nullptr;
    std::vector<const engine::Component*> parts;
    for (size_t c = 1; c < object.Components().size(); ++c) {
        const engine::Component* part = object.Components()[c].get();
        if (hasRectangle || dynamic_cast<const engine::RectTransform*>(part) == nullptr) {
            parts.push_back(part);
        }
    }
    return parts;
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

// The scene's player is an instance of the player prefab: the scene's file places the prefab and says only
// where the caster's links reach into the scene and that the player carries the brain; the live player is the
// prefab's tree, part for part and setting for setting (links inside the tree mapped onto it), with exactly
// those changes.
TEST_F(PlayerInGame, TheScenesPlayerIsThePlayerPrefabWithOnlyTheScenesLinksAndItsBrain) {
    ASSERT_NE(player, nullptr);
    const engine::SceneObject* prefab = engine::AssetDatabase::Current().FindPrefab("Player");
    ASSERT_NE(prefab, nullptr);

    // The file: one entry placing the prefab, with its overrides and added parts.
    const std::string scenePath = std::string(RUNEWAKE_ASSETS_DIR) + "/scenes/Game.scene.json";
    const engine::JsonValue scene = engine::JsonValue::Parse(engine::ReadTextFile(scenePath), scenePath);
    const engine::JsonValue* placed = nullptr;
    for (const engine::JsonValue& entry : scene.Find("objects")->Items()) {
        const engine::JsonValue* name = entry.Find("name");
        EXPECT_FALSE(name != nullptr && name->Text() == "Player") << "a hand-made player beside the instance";
        const engine::JsonValue* instanced = entry.Find("prefab");
        if (instanced != nullptr && instanced->Text() == "Player") {
            placed = &entry;
        }
    }
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Find("children"), nullptr);
    const std::set<std::string> sceneLinks{"mindblowButton", "descenttearsButton", "hopefallButton",
                                           "mainCamera",     "iceshotPool",        "basicshotPool"};
    std::set<std::string> overridden;
    for (const engine::JsonValue& override : placed->Find("overrides")->Items()) {
        EXPECT_EQ(override.Find("object"), nullptr);
        EXPECT_EQ(override.Find("component")->Text(), "SpellCaster");
        for (const engine::JsonMember& field : override.Find("fields")->Members()) {
            overridden.insert(field.key);
        }
    }
    EXPECT_EQ(overridden, sceneLinks);
    ASSERT_EQ(placed->Find("components")->Items().size(), 1u);
    EXPECT_EQ(placed->Find("components")->Items()[0].Find("type")->Text(), "Brain");

    // The live tree: the prefab's, in its order, with the brain added last on the root.
    std::map<int32_t, std::string> prefabParts, playerParts;
    NameParts(*prefab, "", prefabParts);
    NameParts(*player, "", playerParts);
    std::vector<std::pair<const engine::SceneObject*, const engine::SceneObject*>> pairs{{prefab, player}};
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto [original, placedObject] = pairs[i];
        SCOPED_TRACE(original->GetName());
        EXPECT_EQ(placedObject->GetName(), original->GetName());
        EXPECT_EQ(placedObject->Tag(), original->Tag());
        EXPECT_EQ(placedObject->Layer(), original->Layer());
        EXPECT_EQ(placedObject->ActiveSelf(),
                  i == 0 || original->ActiveSelf()); // the prefab's root is kept off
        EXPECT_EQ(placedObject->GetTransform().GetLocalPosition(),
                  original->GetTransform().GetLocalPosition());
        EXPECT_EQ(placedObject->GetTransform().GetLocalRotation(),
                  original->GetTransform().GetLocalRotation());
        EXPECT_EQ(placedObject->GetTransform().GetLocalScale(), original->GetTransform().GetLocalScale());
        const std::vector<const engine::Component*> parts = FileParts(*original, *original);
        const std::vector<const engine::Component*> copies = FileParts(*placedObject, *original);
        ASSERT_EQ(copies.size(), parts.size() + (i == 0 ? 1 : 0));
        for (size_t c = 0; c < parts.size(); ++c) {
            const engine::Component& part = *parts[c];
            const engine::Component& copy = *copies[c];
            const std::string type = engine::TypeRegistry::Instance().TypeOf(part)->name;
            SCOPED_TRACE(type);
            ASSERT_EQ(engine::TypeRegistry::Instance().TypeOf(copy)->name, type);
            EXPECT_EQ(copy.IsEnabled(), part.IsEnabled());
            std::string fields = InTreeTerms(engine::JsonSerializer::WriteObject(part), prefabParts);
            std::string copied = InTreeTerms(engine::JsonSerializer::WriteObject(copy), playerParts);
            if (type == "SpellCaster") { // the scene's own links, checked below
                static const std::regex links(
                    R"re("(mindblowButton|descenttearsButton|hopefallButton|mainCamera|iceshotPool|basicshotPool)":\{[^}]*\})re");
                fields = std::regex_replace(fields, links, R"("$1":"the scene's")");
                copied = std::regex_replace(copied, links, R"("$1":"the scene's")");
            }
            EXPECT_EQ(copied, fields);
        }
        ASSERT_EQ(placedObject->ChildCount(), original->ChildCount());
        for (size_t k = 0; k < original->ChildCount(); ++k) {
            pairs.emplace_back(&original->Child(k), &placedObject->Child(k));
        }
    }
    EXPECT_EQ(engine::TypeRegistry::Instance().TypeOf(*player->Components().back())->name, "Brain");
    EXPECT_EQ(player->GetComponent<Brain>()->GethitTarget().Get(), &player->Child(1).GetTransform());
    const SpellCaster& caster = *player->GetComponent<SpellCaster>();
    const std::string casterFields = engine::JsonSerializer::WriteObject(caster);
    const SpellButton* button = runtime.FindObjectByName("MindBlow Button")->GetComponent<SpellButton>();
    EXPECT_NE(casterFields.find(R"("mindblowButton":{"instanceID":)" +
                                std::to_string(button->GetInstanceID()) + "}"),
              std::string::npos);
    EXPECT_EQ(caster.mainCamera.Get(), engine::Camera::Main());
}

} // namespace
