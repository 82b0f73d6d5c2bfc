// The shipped gameplay scene, headless: a monster stands before the player, and scripted touches press each
// spell button in turn. Each cast runs its timeline, its button counts the cooldown down, and its projectile
// or area effect appears where the spell puts it.
#include "engine/InterfaceInput.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/SkinnedMeshRenderer.h"
#include "src/GameTypes.h"
#include "src/combat/DescentTears.h"
#include "src/combat/HopeFall.h"
#include "src/combat/ProjectileBehaviour.h"
#include "src/combat/SpellCaster.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/player/PlayerFsm.h"
#include "tests/support/ScratchFolder.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Core::Player::Spell::Spell;

class SpellGameplay : public ::testing::Test {
protected:
    SpellGameplay() {
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCapture();
        game::RegisterGameTypes();
        engine::ConnectInterfaceToInput(runtime); // as the game does at start
        engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
        runtime.LoadSceneNow(0);
        // Through the start-up scene, the fade-in and the start groups showing themselves (their initial time
        // and one second more), so that no later registration replaces the target placed below.
        runtime.StepSeconds(4.0);
    }
    ~SpellGameplay() override { engine::Log::SetCapture(false); }

    static engine::RuntimeSettings Settings() {
        engine::RuntimeSettings settings;
        settings.dataDirectory = testsupport::ScratchFolder("spell-gameplay").string();
        return settings;
    }

    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* found = runtime.FindObjectByName(path);
        if (found == nullptr) {
            throw std::runtime_error("no object " + path);
        }
        return *found;
    }
    template <typename T>
    T& Asset(const char* name) {
        T* found = engine::AssetDatabase::Current().Find<T>(name);
        if (found == nullptr) {
            throw std::runtime_error(std::string("no asset ") + name);
        }
        return *found;
    }

    // A living monster five metres ahead of the player, the brain's only choice.
    void PlaceTarget() {
        engine::SceneObject& goblin = runtime.CreateObject("Target Dummy");
        goblin.SetTag("Monster");
        goblin.SetLayer(8);
        goblin.GetTransform().SetPosition(player().GetTransform().GetPosition() +
                                          glm::vec3(0.0f, 0.0f, 5.0f));
        engine::SceneObject& body = runtime.CreateObject("Body", &goblin.GetTransform());
        body.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        Core::AI::BASE::Monster& monster = goblin.AddComponent<Core::AI::BASE::Monster>();
        monster.skinnedMesh = &body.AddComponent<engine::SkinnedMeshRenderer>();
        monster.bonePoint = &body.GetTransform();
        monster.playerTransform = &player().GetTransform();
        monster.isDead = false;
        player().GetComponent<Brain>()->UpdateAvailableMonsters({&monster});
        runtime.StepFrames(2);
    }

    engine::SceneObject& player() { return Find("Player"); }
    Core::FSM::PlayerFsm& fsm() { return *player().GetComponent<Core::FSM::PlayerFsm>(); }
    bool SlotFree() { return fsm().currentAbilityStatus == StateMachine::Status::Active; }

    // The centre of a spell button on the screen, as the interface lays it out.
    glm::vec2 ButtonCentre(const std::string& name) {
        std::vector<engine::UiElement> elements;
        runtime.GetSystem<engine::UiSystem>().LayoutScreenCanvases(elements);
        for (const engine::UiElement& element : elements) {
            if (element.object->GetName() == name) {
                const glm::vec4 point = element.toScreen * glm::vec4(element.rect.Center(), 0.0f, 1.0f);
                return glm::vec2(point) / point.w;
            }
        }
        throw std::runtime_error("no button " + name);
    }
    // A touch that goes down on the point and, `frames` later, comes up where `release` lies.
    void Tap(glm::vec2 point, int frames = 1, std::optional<glm::vec2> release = std::nullopt) {
        engine::InputSystem& input = runtime.GetSystem<engine::InputSystem>();
        input.PushTouch(7, engine::TouchAction::Down, point);
        runtime.StepFrame();
        for (int i = 0; i < frames; ++i) {
            input.PushTouch(7, engine::TouchAction::Move, release.value_or(point));
            runtime.StepFrame();
        }
        input.PushTouch(7, engine::TouchAction::Up, release.value_or(point));
        runtime.StepFrame();
    }
    int StepUntilSlotFree() {
        int frames = 0;
        while (!SlotFree() && frames < 600) {
            runtime.StepFrame();
            ++frames;
        }
        return frames;
    }
    // Out-of-pool projectiles that fly (their pool item left the pool's object).
    int ProjectilesOut() {
        std::vector<Others::Projectile::ProjectileBehaviour*> projectiles;
        runtime.FindComponents(projectiles);
        return static_cast<int>(projectiles.size());
    }
    // The button's counter while it counts down; empty when it is ready.
    std::string Countdown(const std::string& button) {
        engine::SceneObject& timer = Find(button).GetTransform().Find("Timer")->GetObject();
        return timer.ActiveInHierarchy() ? timer.GetComponent<engine::Text>()->text : std::string();
    }

    engine::Runtime runtime{Settings()};
};

TEST_F(SpellGameplay, EachSpellButtonCastsItsSpellWithItsCooldownAndEffect) {
    ASSERT_EQ(runtime.ActiveScene().BuildIndex(), 1);
    PlaceTarget();
    ASSERT_TRUE(fsm().CurrentTarget.IsAlive());

    // The basic shot: a projectile from the left hand, ready again at once.
    Spell& basicShot = Asset<Spell>("BasicShot");
    Tap(ButtonCentre("BasicShot Button"));
    EXPECT_FALSE(SlotFree()) << "the click called the basic shot";
    int released = 0;
    for (int frame = 0; frame < 120 && !SlotFree(); ++frame) {
        runtime.StepFrame();
        released = std::max(released, ProjectilesOut());
    }
    EXPECT_GE(released, 1) << "the cast moment released a basic shot";
    EXPECT_TRUE(SlotFree());
    EXPECT_FALSE(basicShot.isCooldown);

    // Mind blow: its countdown shows on its button, and the hands release their shots.
    Spell& mindBlow = Asset<Spell>("MindBlow");
    Tap(ButtonCentre("MindBlow Button"));
    EXPECT_TRUE(mindBlow.isCooldown);
    EXPECT_EQ(Countdown("MindBlow Button"), "3");
    released = 0;
    while (!SlotFree() && runtime.FrameCount() < 100000) {
        runtime.StepFrame();
        released = std::max(released, ProjectilesOut());
    }
    EXPECT_GE(released, 1);
    EXPECT_FALSE(Countdown("MindBlow Button").empty()) << "the cooldown outlasts the cast";
    runtime.StepSeconds(4.0);
    EXPECT_EQ(Countdown("MindBlow Button"), "");
    EXPECT_FALSE(mindBlow.isCooldown);

    // Hope fall: the area effect lands on the target.
    auto& hopeFall = Asset<Core::Player::Spell::HopeFall>("HopeFall");
    Tap(ButtonCentre("HopeFall Button"));
    EXPECT_TRUE(hopeFall.isCooldown);
    EXPECT_FALSE(Countdown("HopeFall Button").empty());
    StepUntilSlotFree();
    ASSERT_TRUE(hopeFall.AreaEffect().IsAlive());
    const glm::vec3 target = fsm().CurrentTarget->GetTransform().GetPosition();
    EXPECT_LT(glm::distance(hopeFall.AreaEffect()->GetTransform().GetPosition(), target), 1e-4f);

    // Descent tears: pressed, dragged onto the ground to the player's right, released there.
    auto& descentTears = Asset<Core::Player::Spell::DescentTears>("DescentTears");
    engine::Camera& camera = *Find("Main Camera").GetComponent<engine::Camera>();
    const glm::vec3 aimed = player().GetTransform().GetPosition() + glm::vec3(3.0f, 0.0f, 2.0f);
    Tap(ButtonCentre("DescentTears Button"), 3, glm::vec2(camera.WorldToScreenPoint(aimed)));
    EXPECT_TRUE(descentTears.isCooldown) << "the release called the spell";
    EXPECT_FALSE(Countdown("DescentTears Button").empty());
    StepUntilSlotFree();
    ASSERT_TRUE(descentTears.AreaEffect().IsAlive());
    const glm::vec3 landed = descentTears.AreaEffect()->GetTransform().GetPosition();
    EXPECT_NEAR(landed.x, aimed.x, 0.05f);
    EXPECT_NEAR(landed.z, aimed.z, 0.05f);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Action Does Not Meet Requirements", false),
              0);
}

} // namespace
