#pragma once
// Hope fall: an area spell whose effect falls on the current target, scaled to the target's size.
#include "src/combat/AOE.h"

namespace Core::Player::Spell {

class HopeFall : public AOE {
public:
    // Makes the area effect unless one is alive; no indicator.
    void Initialize(PlayerFsm& fsm) override;
    // Without a target it fails after its sound, with its cooldown already running.
    void Cast(PlayerFsm& fsm) override;

    static void Reflect(engine::TypeBuilder<HopeFall>& type);
};

} // namespace Core::Player::Spell
