#include "src/monsters/Brain.h"

#include "src/core/RequireField.h"
#include "src/monsters/Monster.h"
#include "src/player/PlayerFsm.h"

#include <algorithm>

using Core::AI::BASE::Monster;

void Brain::SetCurrentTarget(MonsterHandle target) {
    _currentTarget = target;
    CORE::General::RequireField(stateMachine, *this, "stateMachine").CurrentTarget = target;
}

void Brain::UpdateAvailableMonsters(const std::vector<MonsterHandle>& newmonsters) {
    _monstersInRange = newmonsters; // the brain's own copy: the registry stays as it is
    UpdateNerastMonster();
}

void Brain::UpdateNerastMonster() {
    SetCurrentTarget(GetNearestMonster());
}

void Brain::Start() {
    _playerTransform = &GetTransform();
}

void Brain::LateUpdate() {
    const Monster* current = _currentTarget.Get();
    if (current == nullptr) {
        if (!_monstersInRange.empty()) {
            SetCurrentTarget(GetNearestMonster());
        }
        return;
    }
    // A live target stays, even when another monster comes nearer; a dead one is dropped here, and the
    // next late step picks again.
    if (current->isDead) {
        const auto entry = std::find(_monstersInRange.begin(), _monstersInRange.end(), _currentTarget);
        if (entry != _monstersInRange.end()) {
            _monstersInRange.erase(entry);
        }
        SetCurrentTarget(nullptr);
    }
}

Brain::MonsterHandle Brain::GetNearestMonster() const {
    // Strictly nearer replaces the best, so a tie keeps the monster registered earlier. The death mark is
    // not tested; a monster destroyed with its scene can no longer be measured and is passed over.
    const Monster* best = nullptr;
    for (const MonsterHandle& candidate : _monstersInRange) {
        const Monster* monster = candidate.Get();
        if (monster != nullptr && (best == nullptr || best->distanceToPlayer > monster->distanceToPlayer)) {
            best = monster;
        }
    }
    return best;
}

void Brain::Reflect(engine::TypeBuilder<Brain>& type) {
    type.Field("stateMachine", &Brain::stateMachine).Field("GethitTarget", &Brain::gethitTarget_);
}
