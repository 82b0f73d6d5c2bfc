#pragma once
// The basic shot: a projectile spell with its own sound, played once per accepted request before the cast
// timeline takes the slot. Its initialisation only copies its animation keys.
#include "src/combat/SingleTarget.h"

namespace Core::Player::Spell {

class BasicShot : public SingleTarget {
public:
    void Initialize(PlayerFsm& fsm) override;

protected:
    engine::Task<> Invoke(PlayerFsm& fsm) override;
};

} // namespace Core::Player::Spell
