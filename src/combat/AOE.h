#pragma once
// The spells that place an area effect at a target point when they cast, and the touch aiming of the area
// spell that the player places: Aim shows the indicator, the spell caster follows the touch.
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"
#include "src/combat/Spell.h"
#include "src/core/BoolVariable.h"
#include "src/core/TypedGameEvents.h"

#include <glm/vec3.hpp>

namespace Core::Player::Spell {

class AOE : public Spell {
public:
    float attackRadius = 0.0f; // sent with the aim notification; nothing else reads it

    // Run-time only: the indicator in the scene, and the world point the effect lands on.
    engine::Handle<engine::SceneObject> areaIndicatorClone;
    glm::vec3 areaLocation{0.0f};

    // Sound, aiming ends, indicator hidden, the effect moved to areaLocation and shown, cast notification.
    void Cast(PlayerFsm& fsm) override;
    // Starts aiming, unless the spell cools down, the current super state does not list it or another
    // action holds the slot; then nothing changes.
    void Aim(PlayerFsm& fsm);

    // The area effect in the scene, once an initialisation made it.
    const engine::Handle<engine::ParticleEffect>& AreaEffect() const { return areaFXClone; }

    static void Reflect(engine::TypeBuilder<AOE>& type);

protected:
    // The effect clone, made from areaFX unless one is alive.
    void EnsureAreaEffect();
    // Shows the effect at areaLocation.
    void PlaceAreaEffect();

    engine::Handle<BoolVariable> isAim;                // the shared aiming flag
    engine::Handle<engine::SceneObject> areaIndicator; // template, stored inactive
    engine::Handle<engine::ParticleEffect> areaFX;     // template, stored inactive
    engine::Handle<engine::ParticleEffect> areaFXClone;

private:
    engine::Handle<Core::EVENTS::AimSpellEvent::AimSpellEvent> AimDescentTearsEvent;
};

} // namespace Core::Player::Spell
