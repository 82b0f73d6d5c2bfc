/*
 * Builds a small player state machine in code, so a test needs no project or scene on disk. Named
 * assets come from the Asset helper and are owned by PlayerRig, whose constructor links them to
 * each other and to components on objects that its runtime creates. A test sets the situation
 * through WithSubStates, SetSpeed and SpawnMonster, steps the runtime, and then reads the outcome
 * through StateNames, Sounds, Errors and Infos. Sub states are not attached at construction, so a
 * test that needs them calls WithSubStates before it steps frames.
 */
#pragma once
// A player object wired as the game wires it (driver, animation keys, animator, body, brain) over the
// free, combat and dead super states with their conditions and the idle and move sub states, so that
// tests drive real frames of the driver.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/GameTypes.h"
#include "src/core/BoolVariable.h"
#include "src/core/GameEvent.h"
#include "src/core/SerializedFields.h"
#include "src/game/AudioManager.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/player/CombatStateCondition.h"
#include "src/player/CombatSuperState.h"
#include "src/player/DeadStateCondition.h"
#include "src/player/DeadSuperState.h"
#include "src/player/FreeStateCondition.h"
#include "src/player/FreeSuperState.h"
#include "src/player/IdleCondition.h"
#include "src/player/IdleState.h"
#include "src/player/MoveCondition.h"
#include "src/player/MoveState.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerDefinition.h"
#include "src/player/PlayerFsm.h"

#include <memory>
#include <string>
#include <vector>

namespace playertest {

using ::PlayerSubState;
using Core::FSM::PlayerFsm;
using Core::Player::FSM::PlayerSuperState;
using Status = StateMachine::Status;

// The caller owns the result and must keep it alive for as long as raw pointers taken from it are
// in use. The name is what StateNames later reports for a state.
template <typename T>
std::unique_ptr<T> Asset(const std::string& name) {
    auto asset = std::make_unique<T>();
    asset->SetName(name);
    return asset;
}

// The player's animator parameters: the speed the conditions read, the death trigger and "Alive".
inline std::unique_ptr<engine::AnimatorController> PlayerController() {
    auto controller = Asset<engine::AnimatorController>("PlayerAnimator");
    // The parameter names are matched as plain strings: "Speed" and "Death" are repeated in the
    // rig's handler setup, and "Speed" again in SetSpeed, so a rename has to be made in all of
    // those places.
    controller->parameters = {{"Speed", engine::AnimatorParameterType::Float, 0.0f, 0, false},
                              {"MotionSpeed", engine::AnimatorParameterType::Float, 0.0f, 0, false},
                              {"Death", engine::AnimatorParameterType::Bool, 0.0f, 0, false},
                              {"Alive", engine::AnimatorParameterType::Bool, 0.0f, 0, true}};
    // The layer is filled in completely before it goes into the controller, because the assignment
    // to layers stores a copy. It has one looping state and no transitions set up here.
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states = {engine::AnimatorState{}};
    layer.states[0].name = "Idle";
    layer.states[0].loop = true;
    controller->layers = {layer};
    return controller;
}

// The names of a sub-state list, in order.
inline std::vector<std::string> StateNames(const std::vector<engine::Handle<PlayerSubState>>& list) {
    // Each handle is dereferenced without a check, so the list must hold only live states. A list
    // of the rig's idle and move gives {"IdleState", "MoveState"}, and an empty list gives an
    // empty result.
    std::vector<std::string> names;
    for (const auto& state : list) {
        names.push_back(state->GetName());
    }
    return names;
}

struct PlayerRig {
    // Declared first, so it is constructed before the assets below and destroyed after them.
    engine::Runtime runtime;

    PlayerRig() {
        game::RegisterGameTypes();
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        // The log capture is shared by the whole process, so it is emptied here to keep an earlier
        // test's messages out of Errors and Infos. Messages from the member initializers and from
        // type registration are dropped too, while those from the wiring below are counted.
        engine::Log::ClearCapture();

        // Fields are addressed by name in a string, so the compiler does not notice when one is
        // renamed in its class.
        testing_support::SetReference(*dead, "deadEvent", deadEvent.get());
        testing_support::SetReference(*dead, "ismovementLocked", movementLock.get());
        // Each super state lists the other two as its transitions, so the machine is wired in both
        // directions, including from dead back to free or combat.
        Wire(*free, *freeCondition, {combat.get(), dead.get()});
        Wire(*combat, *combatCondition, {free.get(), dead.get()});
        Wire(*dead, *deadCondition, {free.get(), combat.get()});
        idle->condition = idleCondition.get();
        move->condition = moveCondition.get();
        // Matches the "Death" parameter, which PlayerController declares as a Bool.
        dead->animationData.CallType = AnimationHandler::AnimationType::Bool;

        engine::SceneObject& audio = runtime.CreateObject("AudioManager");
        audio.AddComponent<engine::AudioSource>();
        AudioManager& sounds = audio.AddComponent<AudioManager>();
        testing_support::SetReference(sounds, "death", deathClip.get());
        testing_support::SetReference(sounds, "review", reviveClip.get());
        // Recording is switched on before a test can step a frame, so that Sounds has plays to
        // list.
        runtime.GetSystem<engine::AudioSystem>().SetRecording(true);

        engine::SceneObject& player = runtime.CreateObject("Player");
        animator = &player.AddComponent<engine::Animator>();
        animator->controller = controller.get();
        handler = &player.AddComponent<Core::Player::PlayerAnimHandler>();
        // Both names are set before InitializeHashs runs, so that the call sees them.
        testing_support::SetValue<std::string>(*handler, "speedName", "Speed");
        testing_support::SetValue<std::string>(*handler, "deathName", "Death");
        handler->InitializeHashs();
        handler->animator = animator;
        body = &player.AddComponent<Core::Player::PlayerDefinition>();
        brain = &player.AddComponent<Brain>();
        fsm = &player.AddComponent<PlayerFsm>();
        // The brain's link is set only now because the state machine component has just been
        // added.
        testing_support::SetReference(*brain, "stateMachine", fsm);
        fsm->animator = animator;
        fsm->superStates = {free.get(), combat.get(), dead.get()};
        // The starting state is assigned directly, so a new rig begins in free without a
        // transition having run.
        fsm->currentSuperState = free.get();
    }

    // Replaces any earlier transitions and keeps the given order. Only raw pointers are passed in,
    // so the condition and the target states must outlive their use by the state.
    static void Wire(PlayerSuperState& state, Core::Player::FSM::PlayerCondition& condition,
                     std::vector<PlayerSuperState*> transitions) {
        state.condition = &condition;
        state.transitions.assign(transitions.begin(), transitions.end());
    }

    // The sub states of every super state: idle first, then move.
    void WithSubStates() {
        // The casts give the braced list a single element type, which the loop needs because the
        // three states are of different classes. All three super states share the same idle and
        // move objects, so a change to either one shows under each of them.
        for (PlayerSuperState* state :
             {static_cast<PlayerSuperState*>(free.get()), static_cast<PlayerSuperState*>(combat.get()),
              static_cast<PlayerSuperState*>(dead.get())}) {
            state->subStates = {idle.get(), move.get()};
        }
    }

    void SetSpeed(float speed) { animator->SetFloat("Speed", speed); }

    // A live monster for the player to target.
    Core::AI::BASE::Monster& SpawnMonster() {
        // Every call creates another object with the same name, so tell monsters apart by the
        // returned reference. The monster is not handed to the brain here.
        engine::SceneObject& object = runtime.CreateObject("Goblin");
        return object.AddComponent<Core::AI::BASE::Monster>();
    }

    // Counts from the last clearing of the capture, which is the rig's construction unless a test
    // clears it again.
    int Errors(const std::string& text) const {
        return engine::Log::CountCaptured(engine::LogLevel::Error, text);
    }
    int Infos(const std::string& text) const {
        return engine::Log::CountCaptured(engine::LogLevel::Info, text);
    }

    // These initializers run in declaration order before the constructor body, so each get() there
    // already yields a real object. The rig owns the assets, and what it wires receives only raw
    // pointers that end with the rig.
    std::unique_ptr<Core::Player::FSM::Condition::FreeStateCondition> freeCondition =
        Asset<Core::Player::FSM::Condition::FreeStateCondition>("FreeStateCondition");
    std::unique_ptr<Core::Player::FSM::Condition::CombatStateCondition> combatCondition =
        Asset<Core::Player::FSM::Condition::CombatStateCondition>("CombatStateCondition");
    std::unique_ptr<Core::Player::FSM::Condition::DeadStateCondition> deadCondition =
        Asset<Core::Player::FSM::Condition::DeadStateCondition>("DeadStateCondition");
    std::unique_ptr<Core::Player::FSM::Condition::IdleCondition> idleCondition =
        Asset<Core::Player::FSM::Condition::IdleCondition>("IdleCondition");
    std::unique_ptr<Core::Player::FSM::Condition::MoveCondition> moveCondition =
        Asset<Core::Player::FSM::Condition::MoveCondition>("MoveCondition");
    std::unique_ptr<Core::Player::FSM::State::SuperState::FreeSuperState> free =
        Asset<Core::Player::FSM::State::SuperState::FreeSuperState>("FreeState");
    std::unique_ptr<Core::Player::FSM::State::SuperState::CombatSuperState> combat =
        Asset<Core::Player::FSM::State::SuperState::CombatSuperState>("CombatState");
    std::unique_ptr<Core::Player::FSM::State::SuperState::DeadSuperState> dead =
        Asset<Core::Player::FSM::State::SuperState::DeadSuperState>("DeadState");
    std::unique_ptr<Core::Player::FSM::State::SubState::IdleState> idle =
        Asset<Core::Player::FSM::State::SubState::IdleState>("IdleState");
    std::unique_ptr<Core::Player::FSM::State::SubState::MoveState> move =
        Asset<Core::Player::FSM::State::SubState::MoveState>("MoveState");
    std::unique_ptr<GameEvent> deadEvent = Asset<GameEvent>("PlayerDied");
    std::unique_ptr<BoolVariable> movementLock = Asset<BoolVariable>("ismovementLocked");
    std::unique_ptr<engine::AnimatorController> controller = PlayerController();
    std::unique_ptr<engine::AudioClip> deathClip = Asset<engine::AudioClip>("DeathToll");
    std::unique_ptr<engine::AudioClip> reviveClip = Asset<engine::AudioClip>("ReviveRise");

    // The clips played so far, in order.
    std::vector<std::string> Sounds() {
        // One entry per recorded play, so a clip played twice is listed twice.
        std::vector<std::string> clips;
        for (const engine::AudioPlay& play : runtime.GetSystem<engine::AudioSystem>().Plays()) {
            clips.push_back(play.clip);
        }
        return clips;
    }

    // Shortcuts to components created through the runtime. They are null until the constructor
    // body fills them, and the rig must not delete them.
    engine::Animator* animator = nullptr;
    Core::Player::PlayerAnimHandler* handler = nullptr;
    Core::Player::PlayerDefinition* body = nullptr;
    Brain* brain = nullptr;
    PlayerFsm* fsm = nullptr;
};

} // namespace playertest
