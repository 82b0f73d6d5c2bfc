#pragma once
// The monster's damage intake, struck by the player's projectiles and area effects. A hit angers the
// monster only near its home point, takes the rolled amount off its health, marks it dead at zero or
// below, refreshes its health bar and plays the striker's hit effect at its bone point.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "src/combat/IDamageable.h"

#include <cstdint>

namespace Core::AI::BASE {

class Monster;

class MonsterEventHandler : public engine::Component, public IDamageable {
public:
    // Takes the Monster in the creation step: contacts come in the fixed step, before any first-frame
    // step, so a monster may be struck in the very frame it first appears.
    void Awake() override;

    // Health down by the amount (no defence, no lower bound); dead at zero or below, alive above.
    void ApplyTakenDamage(int32_t damageAmount) override;
    // Anger (only when struck within 1.0 of home), the damage, then the hit effect under the bone point.
    engine::Task<> GetHit(IHitInfo& hitInfo) override;

private:
    engine::Handle<Monster> monster;
};

} // namespace Core::AI::BASE
