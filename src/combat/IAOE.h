#pragma once
// An area effect, as the game describes one: its root, the spell whose roll it uses, the bone point it
// last struck, and its strike and reset steps. The area-effect component provides it.
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Core::Player::Spell {
class Spell;
}

class IAOE {
public:
    virtual ~IAOE() = default;

    engine::Handle<engine::Transform> Instancetransform;
    engine::Handle<Core::Player::Spell::Spell> spell;
    engine::Handle<engine::Transform> Target; // the bone point last struck

    // Strikes target.
    virtual void OnHitAct(engine::Handle<engine::Transform> target) = 0;
    // Restores the effect for reuse.
    virtual void ResetObject() = 0;

protected:
    IAOE() = default;
    IAOE(const IAOE&) = default;
    IAOE& operator=(const IAOE&) = default;
};
