#include "tests/src/monsters/MonsterWorld.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavigationStatic.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/SkinnedMeshRenderer.h"
#include "src/GameTypes.h"
#include "src/combat/MonsterSpellCaster.h"
#include "src/core/GeneralFunctions.h"
#include "src/monsters/MPooledObj.h"
#include "src/monsters/MonsterAnimHandler.h"
#include "src/monsters/MonsterChaseCondition.h"
#include "src/monsters/MonsterCombatCondition.h"
#include "src/monsters/MonsterDeadCondition.h"
#include "src/monsters/MonsterEventHandler.h"
#include "src/monsters/MonsterFightCondition.h"
#include "src/monsters/MonsterFreeCondition.h"
#include "src/monsters/MonsterIdleCondition.h"
#include "src/monsters/MonsterReturnBaseCondition.h"
#include "src/player/PlayerFsm.h"
#include "tests/src/core/SerializedFields.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace monstertest {

using namespace Core::AI::BASE;
using namespace Core::AI::Conditions;
using namespace Core::AI::States::SubState;
using namespace Core::AI::States::SuperStates;

std::string TestlingRecord() {
    return R"({"Exp":7,"areaRadius":10,"_name":"Testling","runSpeed":4,"walkSpeed":2,)"
           R"("attackFrequency":{"x":1.5,"y":1.5},"Level":12,"AttackRange":2,)"
           R"("stats":{"Vitality":{"ExactValue":100},"Strength":{"ExactValue":10},)"
           R"("Inteligence":{"ExactValue":3},"Accuracy":{"ExactValue":20},"Agility":{"ExactValue":50}}})";
}

namespace {

template <typename T>
T& MakeAsset(const std::string& name) {
    T& asset = engine::AssetDatabase::Current().CreateInstance<T>();
    asset.SetName(name);
    return asset;
}

template <typename TState, typename TCondition>
TState& MakeState(const std::string& name) {
    TState& state = MakeAsset<TState>(name);
    state.condition = &MakeAsset<TCondition>(name + "Condition");
    return state;
}

engine::AnimatorController& MakeController() {
    engine::AnimatorController& controller = MakeAsset<engine::AnimatorController>("TestlingAnimator");
    controller.parameters = {
        {MonsterWorld::MoveParameter, engine::AnimatorParameterType::Float},
        {MonsterWorld::AttackParameter, engine::AnimatorParameterType::Trigger},
        {MonsterWorld::DeathParameter, engine::AnimatorParameterType::Trigger},
        {MonsterWorld::FlagParameter, engine::AnimatorParameterType::Bool},
    };
    const auto state = [](const char* name, bool loop) {
        engine::AnimatorState made;
        made.name = name;
        made.loop = loop;
        return made;
    };
    // Each trigger leads from any state to its own state, so that a test can see it was fired.
    const auto onTrigger = [](const char* destination, const char* trigger) {
        engine::AnimatorTransition transition;
        transition.destination = destination;
        transition.conditions.resize(1);
        transition.conditions[0].parameter = trigger;
        transition.canTransitionToSelf = true;
        return transition;
    };
    engine::AnimatorState attacking = state("Attacking", false);
    attacking.transitions.resize(1);
    attacking.transitions[0].destination = "Idle";
    attacking.transitions[0].hasExitTime = true;
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states = {state("Idle", true), attacking, state("Dying", false)};
    layer.anyStateTransitions = {onTrigger("Attacking", MonsterWorld::AttackParameter),
                                 onTrigger("Dying", MonsterWorld::DeathParameter)};
    controller.layers = {layer};
    return controller;
}

} // namespace

MonsterWorld::MonsterWorld(const std::string& record) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(true);
    game::RegisterGameTypes();
    project = testsupport::ScratchFolder("monster-world");
    const std::filesystem::path records = project / "Resources" / "MonstersData";
    engine::FileSystem::CreateDirectories(records.string());
    if (!record.empty()) {
        engine::FileSystem::WriteAllTextAtomically((records / "Testling.json").string(), record);
    }
    engine::FileSystem::CreateDirectories((project / "scenes").string());
    engine::FileSystem::WriteAllTextAtomically((project / "scenes" / "Empty.scene.json").string(),
                                               R"({"objects": []})");
    engine::FileSystem::WriteAllTextAtomically((project / "scenes" / "build.json").string(),
                                               R"({"scenes": ["Empty"]})");
    engine::LoadProject(runtime, project);
    runtime.GetSystem<engine::AudioSystem>().SetRecording(true);

    runtime.CreateObject("Floor").AddComponent<engine::NavigationStatic>().SetPlane({0, 0, 0}, {60, 0, 60});
    runtime.GetSystem<engine::NavSystem>().BuildNavMesh();

    // The player's body needs its progress record only for its own steps, which these tests do not use.
    player = &runtime.CreateObject("Player");
    playerdef = &player->AddComponent<Core::Player::PlayerDefinition>();
    engine::SceneObject& playerBone = runtime.CreateObject("PlayerBone", &player->GetTransform());
    playerBone.GetTransform().SetLocalPosition({0, 1, 0});
    playerdef->bonePoint = &playerBone.GetTransform();
    brain = &player->AddComponent<Brain>();
    engine::SceneObject& driver = runtime.CreateObject("PlayerDriver");
    driver.SetActive(false);
    testing_support::SetReference(*brain, "stateMachine", &driver.AddComponent<Core::FSM::PlayerFsm>());
    // The orientation service, placed without its view (it says so once, in the first frame).
    runtime.CreateObject("GeneralFunctions").AddComponent<CORE::General::GeneralFunctions>();
    captain = &runtime.CreateObject("AICaptain").AddComponent<AICaptain>();
    testing_support::SetReference(*captain, "_brain", brain);

    // The wiring the game's state assets carry.
    free = &MakeState<MonsterFreeSuperState, MonsterFreeCondition>("MonsterFreeState");
    combat = &MakeState<MonsterCombatSuperState, MonsterCombatCondition>("MonsterCombatState");
    dead = &MakeState<MonsterDeadSuperState, MonsterDeadCondition>("MonsterDeadState");
    idle = &MakeState<MonsterIdleState, MonsterIdleCondition>("MonsterIdleState");
    returnHome = &MakeState<MonsterReturnBaseState, MonsterReturnBaseCondition>("MonsterReturnBaseState");
    chase = &MakeState<MonsterChaseState, MonsterChaseCondition>("MonsterChaseState");
    fight = &MakeState<MonsterFightState, MonsterFightCondition>("MonsterFightState");
    free->subStates = {idle, returnHome};
    free->transitions = {dead, combat};
    combat->subStates = {chase, fight};
    combat->transitions = {dead, free};
    dead->transitions = {free, combat};
    dead->animationData.CallType = AnimationHandler::AnimationType::Trigger;
    fight->animationData.CallType = AnimationHandler::AnimationType::Trigger;
    deadEvent = &MakeAsset<Core::EVENTS::MonsterDeadEvent::MonsterDeadEvent>("MonsterDeadEvent");
    testing_support::SetReference(*dead, "deadEvent", deadEvent);
    controller = &MakeController();
    attackSound = &MakeAsset<engine::AudioClip>("TestlingAttack");

    runtime.StepFrame(); // the player's and the registry's first steps
    engine::Log::ClearCapture();
}

MonsterWorld::~MonsterWorld() {
    engine::Log::SetCapture(false);
}

Monster& MonsterWorld::Spawn(const glm::vec3& position, const std::string& kind) {
    engine::SceneObject& object = runtime.CreateObject(kind);
    object.SetActive(false);
    object.SetTag("Monster");
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::CapsuleCollider>();
    engine::NavMeshAgent& agent = object.AddComponent<engine::NavMeshAgent>();
    agent.SetStoppingDistance(0.1f);
    agent.SetRadius(0.4f);
    engine::Animator& animator = object.AddComponent<engine::Animator>();
    animator.controller = controller;
    auto& handler = object.AddComponent<Core::AI::MonsterAnimHandler>();
    testing_support::SetValue(handler, "moveName", std::string(MoveParameter));
    testing_support::SetValue(handler, "basicShotName", std::string(AttackParameter));
    testing_support::SetValue(handler, "deathName", std::string(DeathParameter));
    auto& fsm = object.AddComponent<Core::FSM::MonsterFSM>();
    fsm.animator = &animator;
    fsm.superStates = {free, combat, dead};
    fsm.currentSuperState = free;
    object.AddComponent<engine::AudioSource>().clip = attackSound;
    object.AddComponent<MonsterSpellCaster>();
    object.AddComponent<CORE::General::MPooledObj>().lifeTime = 1000.0f;
    object.AddComponent<MonsterEventHandler>();
    auto& body = object.AddComponent<engine::SkinnedMeshRenderer>();

    Monster& monster = object.AddComponent<Monster>();
    engine::SceneObject& canvas = runtime.CreateObject("Canvas", &object.GetTransform());
    monster._canvas = &canvas;
    monster.healthbar = &canvas.AddComponent<engine::Image>();
    monster.TmpName = &runtime.CreateObject("Name", &canvas.GetTransform()).AddComponent<engine::Text>();
    monster.TmpLevel = &runtime.CreateObject("Level", &canvas.GetTransform()).AddComponent<engine::Text>();
    engine::SceneObject& bone = runtime.CreateObject("Bone", &object.GetTransform());
    bone.GetTransform().SetLocalPosition({0, 1, 0});
    monster.bonePoint = &bone.GetTransform();
    monster.skinnedMesh = &body;
    monster._name = kind;

    object.SetActive(true);
    return monster;
}

Core::FSM::MonsterFSM& MonsterWorld::Fsm(const Monster& monster) {
    return *monster.GetComponent<Core::FSM::MonsterFSM>();
}

std::vector<int64_t> MonsterWorld::AttackFrames() const {
    std::vector<int64_t> frames;
    for (const engine::AudioPlay& play : runtime.FindSystem<engine::AudioSystem>()->Plays()) {
        if (play.clip == attackSound->GetName()) {
            frames.push_back(play.frame);
        }
    }
    return frames;
}

void MonsterWorld::MovePlayer(const glm::vec3& position) {
    player->GetTransform().SetPosition(position);
}

glm::vec3 MonsterWorld::Floor(float x, float z) const {
    glm::vec3 onMesh(0.0f);
    EXPECT_TRUE(runtime.FindSystem<engine::NavSystem>()->SamplePosition({x, 0, z}, 1.0f, onMesh));
    return onMesh;
}

std::string MonsterWorld::Errors() {
    std::string lines;
    for (const engine::LogLine& line : engine::Log::Captured()) {
        if (line.level == engine::LogLevel::Error) {
            lines += line.text + "\n";
        }
    }
    return lines;
}

bool MonsterWorld::IsRegistered(const Monster& monster) const {
    const auto& live = captain->AvailableMonsters;
    return std::find(live.begin(), live.end(), &monster) != live.end();
}

} // namespace monstertest
