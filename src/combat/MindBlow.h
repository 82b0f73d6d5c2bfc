#pragma once
// Mind blow: a projectile spell cast standing still and facing the target. It holds the shared movement
// lock for its whole timeline and lets go of it when it ends, unless the player died meanwhile.
#include "src/combat/SingleTarget.h"
#include "src/core/BoolVariable.h"

namespace Core::Player::Spell {

class MindBlow : public SingleTarget {
public:
    void Initialize(PlayerFsm& fsm) override;

    static void Reflect(engine::TypeBuilder<MindBlow>& type);

protected:
    // Locks movement and turns the player to the target before the timeline; without a target it fails
    // there, before any cooldown or slot.
    engine::Task<> Invoke(PlayerFsm& fsm) override;
    engine::Task<> OnFailed(PlayerFsm& fsm) override;
    engine::Task<> OnComplete(PlayerFsm& fsm) override;

private:
    engine::Handle<BoolVariable> ismovementLocked;
};

} // namespace Core::Player::Spell
