#pragma once
// The caster of a melee monster: its attack animation's strike moment hits the player directly, with this
// caster as the hit information. A strike tests neither distance, direction nor death: every moment lands.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/combat/IHitInfo.h"
#include "src/combat/MonsterSpellCaster.h"

namespace engine {
class SceneObject;
}

class MeleeSpellCaster : public MonsterSpellCaster, public IHitInfo {
public:
    // Bound to the melee attack's animation moment: shows hitFx, rolls on the player and strikes it.
    void HitTarget();

    engine::Handle<engine::SceneObject> hitFx; // switched on at each strike; nothing switches it off

    static void Reflect(engine::TypeBuilder<MeleeSpellCaster>& type);
};
