#pragma once
// The damage band and the rolls every hit draws from it, shared by the player's spells and the monsters'
// casters: first whether the hit is critical, then its amount, both from the one shared generator. All
// arithmetic is 32-bit float, and every conversion to a whole number truncates toward zero (saturating,
// so that no attack value, however broken, is undefined behaviour).
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/combat/DamageInfo.h"
#include "src/player/Truncated.h"

#include <cstdint>

namespace Core::Player::Spell {

// A damage band, known to the game as Spell::Damage. Rolls give Min up to but excluding Max, and Min
// when the two are equal.
struct Damage {
    int32_t Min = 0;
    int32_t Max = 0;

    static void Reflect(engine::TypeBuilder<Damage>& type) {
        type.Field("Min", &Damage::Min).Field("Max", &Damage::Max);
    }
};

namespace DamageRoll {

// The band spread 10% either side of an attack value: the player passes its exact damage (already a whole
// number), a monster its attack power as it is.
Damage Spread(float attackValue);

// The critical draw: a whole number r from 0 to 99; critical exactly when chance (percent) > r.
bool IsCrit(float critChance);

// One draw from the band.
int32_t RandomDamage(const Damage& band);

// A critical amount: one band draw b plus (rate / 100 × b) truncated; rate in percent.
int32_t CritDamage(const Damage& band, float critRate);

// The amount for a hit of that type: critical for CRIT, an ordinary draw for every other type.
int32_t ExactDamageOnHit(const Damage& band, Others::Projectile::HitType hitType, float critRate);

// One hit on target: the critical draw, then the amount draw.
Others::Projectile::DamageInfo Roll(const Damage& band, float critChance, float critRate,
                                    engine::Handle<engine::Transform> target);

} // namespace DamageRoll

} // namespace Core::Player::Spell
