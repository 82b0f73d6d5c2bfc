#pragma once
// A projectile, as the game describes one: its root, the spell whose roll it uses, what it aims at, and
// the steps of its flight. The player's projectile provides it; the game calls that class directly.
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Core::Player::Spell {
class SingleTarget;
}

namespace Others::Projectile {

class IProjectile {
public:
    virtual ~IProjectile() = default;

    engine::Handle<engine::Transform> Instancetransform;
    engine::Handle<Core::Player::Spell::SingleTarget> spell;
    // The point it aims at, then the bone point it struck.
    engine::Handle<engine::Transform> Target;

    // The point to aim at, or an empty handle.
    virtual engine::Handle<engine::Transform> LockTarget() = 0;
    // Launches the projectile toward Target.
    virtual void OnFollow() = 0;
    // Strikes target.
    virtual void OnHitAct(engine::Handle<engine::Transform> target) = 0;
    // Restores the physics state for reuse.
    virtual void ResetObject() = 0;

protected:
    IProjectile() = default;
    IProjectile(const IProjectile&) = default;
    IProjectile& operator=(const IProjectile&) = default;
};

} // namespace Others::Projectile
