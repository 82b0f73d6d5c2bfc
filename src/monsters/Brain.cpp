#include "src/monsters/Brain.h"

void Brain::SetCurrentTarget(MonsterHandle target) {
    _currentTarget = target;
}

void Brain::UpdateAvailableMonsters(const std::vector<MonsterHandle>& newmonsters) {
    _monstersInRange = newmonsters;
    UpdateNerastMonster();
}

void Brain::UpdateNerastMonster() {
    SetCurrentTarget(GetNearestMonster());
}

void Brain::Start() {
    _playerTransform = &GetTransform();
}

void Brain::LateUpdate() {}

Brain::MonsterHandle Brain::GetNearestMonster() const {
    return _monstersInRange.empty() ? MonsterHandle() : _monstersInRange.front();
}

void Brain::Reflect(engine::TypeBuilder<Brain>& type) {
    type.Field("GethitTarget", &Brain::gethitTarget_);
}
