#pragma once
// The player's target selector: it keeps its own copy of the live-monster registry, picks the nearest
// monster as the player's target and mirrors it into the player's state machine. It also names the point on
// the player that monster projectiles lock onto.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <vector>

namespace Core::AI::BASE {
class Monster;
}
namespace Core::FSM {
class PlayerFsm;
}

class Brain : public engine::Component {
public:
    using MonsterHandle = engine::Handle<Core::AI::BASE::Monster>;

    const MonsterHandle& CurrentTarget() const { return _currentTarget; }
    // Stores the target (or none) and writes the same monster into the state machine's CurrentTarget.
    void SetCurrentTarget(MonsterHandle target);

    // The point on the player that monster projectiles lock onto.
    const engine::Handle<engine::Transform>& GethitTarget() const { return gethitTarget_; }

    // Replaces the brain's copy with the registry's monsters, in order, and re-picks the target.
    void UpdateAvailableMonsters(const std::vector<MonsterHandle>& newmonsters);
    // Targets the nearest monster of the copy: smallest distanceToPlayer, the earlier one on a tie.
    void UpdateNerastMonster();

    void Start() override;
    // Picks a target when there is none; drops a dead one (and forgets it) so the next late step re-picks.
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<Brain>& type);

private:
    MonsterHandle GetNearestMonster() const;

    engine::Handle<Core::FSM::PlayerFsm> stateMachine;
    MonsterHandle _currentTarget;
    engine::Handle<engine::Transform> gethitTarget_;
    engine::Handle<engine::Transform> _playerTransform; // kept from the first frame; nothing reads it
    std::vector<MonsterHandle> _monstersInRange;
};
