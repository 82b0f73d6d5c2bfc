#pragma once
// A small world for the monster tests: a walkable floor, the player (its body, brain and an idle driver),
// the live-monster registry, the shared state assets wired as the game wires them, and monsters of one
// kind whose data text the test writes.
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"
#include "src/core/TypedGameEvents.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterChaseState.h"
#include "src/monsters/MonsterCombatSuperState.h"
#include "src/monsters/MonsterDeadSuperState.h"
#include "src/monsters/MonsterFSM.h"
#include "src/monsters/MonsterFightState.h"
#include "src/monsters/MonsterFreeSuperState.h"
#include "src/monsters/MonsterIdleState.h"
#include "src/monsters/MonsterReturnBaseState.h"
#include "src/player/PlayerDefinition.h"

#include <filesystem>
#include <string>

namespace monstertest {

// A record of the kind "Testling": 100 health, reach 2, leash 10, run 4, walk 2, an attack every 1.5 s,
// level 12, 7 experience.
std::string TestlingRecord();

class MonsterWorld {
public:
    // The Resources folder of the world's project holds MonstersData/Testling.json with this text (none
    // when it is empty).
    explicit MonsterWorld(const std::string& record = TestlingRecord());
    ~MonsterWorld();

    // A monster of the kind at the position, activated at once (its first activation).
    Core::AI::BASE::Monster& Spawn(const glm::vec3& position, const std::string& kind = "Testling");
    static Core::FSM::MonsterFSM& Fsm(const Core::AI::BASE::Monster& monster);

    // The sound of each attack, by frame.
    std::vector<int64_t> AttackFrames() const;
    void MovePlayer(const glm::vec3& position);
    // The point of the floor's walkable surface above (x, 0, z), where agents stand.
    glm::vec3 Floor(float x, float z) const;
    // Every error line logged since the world was made ready (or the capture last cleared).
    static std::string Errors();
    bool IsRegistered(const Core::AI::BASE::Monster& monster) const;

    engine::Runtime runtime;
    std::filesystem::path project;
    engine::SceneObject* player = nullptr;
    Core::Player::PlayerDefinition* playerdef = nullptr;
    Brain* brain = nullptr;
    AICaptain* captain = nullptr;

    Core::AI::States::SuperStates::MonsterFreeSuperState* free = nullptr;
    Core::AI::States::SuperStates::MonsterCombatSuperState* combat = nullptr;
    Core::AI::States::SuperStates::MonsterDeadSuperState* dead = nullptr;
    Core::AI::States::SubState::MonsterIdleState* idle = nullptr;
    Core::AI::States::SubState::MonsterReturnBaseState* returnHome = nullptr;
    Core::AI::States::SubState::MonsterChaseState* chase = nullptr;
    Core::AI::States::SubState::MonsterFightState* fight = nullptr;
    Core::EVENTS::MonsterDeadEvent::MonsterDeadEvent* deadEvent = nullptr;
    engine::AnimatorController* controller = nullptr;
    engine::AudioClip* attackSound = nullptr;

    static constexpr const char* MoveParameter = "Speed";
    static constexpr const char* AttackParameter = "Attack";
    static constexpr const char* DeathParameter = "Death";
    static constexpr const char* FlagParameter = "Flag";
};

} // namespace monstertest
