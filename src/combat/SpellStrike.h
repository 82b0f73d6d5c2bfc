#pragma once
// One strike of a player's spell on a struck object, as its projectiles and area effect deliver it: the
// victim's bone point recorded, the spell's roll written into the striker's record (raising the spell's
// on-hit notification), then the striker handed to the victim's GetHit, which nobody waits for.
#include "engine/core/Error.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "src/combat/IHitInfo.h"

namespace Core::Player::Spell {
class Spell;
}

namespace Core::Combat {

// The component of that type (a class or an interface) on the object, or an error naming the object.
template <typename T>
T& RequireOn(const engine::SceneObject& object, const char* what) {
    if (T* found = object.GetComponent<T>()) {
        return *found;
    }
    throw engine::MissingReferenceError("'" + object.GetName() + "' has no " + what);
}

// The struck object needs an ICombatEntity (for its bone point, written into struckBone first) and an
// IDamageable; without either the strike is an error naming the object.
void StrikeWithSpell(IHitInfo& striker, Core::Player::Spell::Spell& spell,
                     engine::Handle<engine::Transform> target, engine::Handle<engine::Transform>& struckBone);

} // namespace Core::Combat
