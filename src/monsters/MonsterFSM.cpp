#include "src/monsters/MonsterFSM.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Delays.h"
#include "src/core/RequireField.h"
#include "src/monsters/MPooledObj.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterAction.h"
#include "src/monsters/MonsterAnimHandler.h"
#include "src/monsters/MonsterCondition.h"
#include "src/monsters/MonsterStateSetting.h"
#include "src/monsters/MonsterSubState.h"
#include "src/monsters/MonsterSuperState.h"

#include <algorithm>
#include <string>

namespace Core::FSM {

using Core::AI::BASE::MonsterSuperState;
using Core::AI::BASE::RequireSetting;

namespace {

template <typename T>
engine::Handle<T> RequireCompanion(const engine::Component& owner, const char* typeName) {
    T* companion = owner.GetComponent<T>();
    if (companion == nullptr) {
        throw engine::MissingReferenceError("MonsterFSM on '" + owner.GetObject().GetName() + "' needs a " +
                                            typeName + " on the same object");
    }
    return companion;
}

} // namespace

void MonsterFSM::Start() {
    monster_ = RequireCompanion<Core::AI::BASE::Monster>(*this, "Monster");
    Agent_ = RequireCompanion<engine::NavMeshAgent>(*this, "NavMeshAgent");
    animHandler = RequireCompanion<Core::AI::MonsterAnimHandler>(*this, "MonsterAnimHandler");
    pooledObj_ = RequireCompanion<CORE::General::MPooledObj>(*this, "MPooledObj");
    InitStates();
    currentStateStatus = Status::Active;
    currentAbilityStatus = Status::Active;
}

void MonsterFSM::Initialize() {
    InitStates();
    currentStateStatus = Status::Active;
    currentAbilityStatus = Status::Active;
}

void MonsterFSM::InitStates() {
    size_t mostSubStates = 0;
    for (const auto& entry : superStates) {
        MonsterSuperState& superState = RequireSetting(entry, "MonsterFSM", "superStates");
        mostSubStates =
            std::max({mostSubStates, superState.subStates.size(), superState.availableStates.size()});
    }
    // A sub state runs only while its super state is current, so these lists never hold more.
    activesubStates.reserve(mostSubStates);
    runningPass_.reserve(mostSubStates);
    exitPass_.reserve(mostSubStates);
    for (const auto& entry : superStates) {
        MonsterSuperState& superState = RequireSetting(entry, "MonsterFSM", "superStates");
        superState.Initialize(*this);
        for (const auto& subState : superState.subStates) {
            RequireSetting(subState, superState, "subStates").Initialize(*this);
        }
        for (const auto& action : superState.actions) {
            RequireSetting(action, superState, "actions").Initialize(*this);
        }
    }
}

void MonsterFSM::LateUpdate() {
    MonsterSuperState* current = currentSuperState.Get();
    if (current == nullptr || currentStateStatus != Status::Active) {
        return;
    }
    // A monster whose kind has no data was never defined: it stands where it is, untouched by its states,
    // until an activation reads the record.
    if (monster_->Data() == nullptr) {
        return;
    }
    if (RequireSetting(current->condition, *current, "condition").IsExit(*this)) {
        ExitState();
    }
    RunActiveSubStates();
    EnterAvailableSubStates();
}

void MonsterFSM::RunActiveSubStates() {
    // Every sub state running when the pass begins is visited once, even when one before it leaves.
    runningPass_.assign(activesubStates.begin(), activesubStates.end());
    for (const auto& entry : runningPass_) {
        MonsterSubState& subState = entry.Checked();
        subState.Execute(*this);
        if (RequireSetting(subState.condition, subState, "condition").IsExit(*this)) {
            engine::FireAndForget(subState.Exit(*this));
        }
    }
}

void MonsterFSM::ExitRunningSubStates() {
    // The kept copy is taken out for the walk: an exit nested in another finds none and makes its own.
    std::vector<engine::Handle<MonsterSubState>> pass;
    pass.swap(exitPass_);
    pass.assign(activesubStates.begin(), activesubStates.end());
    for (const auto& subState : pass) {
        engine::FireAndForget(subState->Exit(*this));
    }
    pass.clear();
    exitPass_.swap(pass);
}

void MonsterFSM::EnterAvailableSubStates() {
    // The super state and its list are read again before each element: an entry may change either.
    for (size_t index = 0;; ++index) {
        const MonsterSuperState* current = currentSuperState.Get();
        if (current == nullptr || index >= current->availableStates.size()) {
            return;
        }
        MonsterSubState& subState =
            RequireSetting(current->availableStates[index], *current, "availableStates");
        if (!IsRunning(subState) &&
            RequireSetting(subState.condition, subState, "condition").IsEnter(*this)) {
            engine::FireAndForget(subState.Enter(*this));
        }
    }
}

bool MonsterFSM::IsRunning(const MonsterSubState& subState) const {
    return std::find(activesubStates.begin(), activesubStates.end(), &subState) != activesubStates.end();
}

void MonsterFSM::ExitState() {
    currentStateStatus = Status::Await;
    MonsterSuperState& current = currentSuperState.Checked();
    engine::FireAndForget(current.Exit(*this));
    AwaitingState = current.GetTransition(*this);
    SwitchState();
}

void MonsterFSM::SwitchState() {
    if (AwaitingState.IsAlive() && !(AwaitingState == currentSuperState)) {
        EnterState();
        return;
    }
    // Left here, the driver would wait for ever for a successor that nothing will choose: the monster would
    // never act again, nor die. Entering the same super state again keeps it alive.
    engine::Log::Error("MonsterFSM on '" + GetObject().GetName() + "': no super state follows '" +
                       currentSuperState->GetName() + "'; entering it again");
    AwaitingState = currentSuperState;
    EnterState();
}

void MonsterFSM::EnterState() {
    MonsterSuperState& next = AwaitingState.Checked();
    // Active before Enter: an error from the entry (a death notification's response, say) must not leave
    // the driver waiting, or the monster would never step again.
    currentStateStatus = Status::Active;
    engine::FireAndForget(next.Enter(*this));
    AwaitingState = nullptr;
}

engine::Task<> MonsterFSM::ActivateAnimation(int32_t hashkey, AnimationHandler::AnimationType animationType) {
    AnimationHandler::Drive(CORE::General::RequireField(animator, *this, "animator"), hashkey, animationType);
    return engine::Task<>::Completed();
}

bool MonsterFSM::IsPositionChanged() {
    const glm::vec3 position = monster_->playerTransform->GetPosition();
    if (position.x == prevPos.x && position.y == prevPos.y && position.z == prevPos.z) {
        return false;
    }
    prevPos = position;
    return true;
}

void MonsterFSM::moveSpeed(float speed) {
    _moveSpeed = speed;
    SetAnimatorSpeed();
}

void MonsterFSM::SetAnimatorSpeed() {
    Agent_->SetSpeed(_moveSpeed);
    CORE::General::RequireField(animator, *this, "animator").SetFloat(animHandler->MoveHash, _moveSpeed);
}

void MonsterFSM::Reflect(engine::TypeBuilder<MonsterFSM>& type) {
    type.Field("animator", &MonsterFSM::animator)
        .Field("superStates", &MonsterFSM::superStates)
        .Field("currentSuperState", &MonsterFSM::currentSuperState)
        .Field("AwaitingState", &MonsterFSM::AwaitingState);
}

} // namespace Core::FSM
