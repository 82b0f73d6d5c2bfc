/*
 * Turns an attack value into a damage band, and a band into one hit's type and amount. Roll joins
 * the steps: IsCrit settles the type, which then selects the formula in ExactDamageOnHit. Each
 * draw advances the shared generator, so adding or reordering draws changes later rolls.
 */
#include "src/combat/DamageRoll.h"

#include "engine/core/Runtime.h"

namespace Core::Player::Spell::DamageRoll {

using Core::Player::TruncatedToInt32;
using Others::Projectile::DamageInfo;
using Others::Projectile::HitType;

Damage Spread(float attackValue) {
    constexpr float kSpread = 0.1f;
    const float spread = attackValue * kSpread;
    // An attack value of 25 spreads by 2.5, so 22.5 and 27.5 truncate to 22 and 27.
    return Damage{TruncatedToInt32(attackValue - spread), TruncatedToInt32(attackValue + spread)};
}

bool IsCrit(float critChance) {
    // A chance of 0 never passes, since 0 > 0 is false; 100 always does, since the highest draw is
    // 99.
    const int32_t draw = engine::SharedRandom().Range(0, 100);
    return critChance > static_cast<float>(draw);
}

int32_t RandomDamage(const Damage& band) {
    return engine::SharedRandom().Range(band.Min, band.Max);
}

int32_t CritDamage(const Damage& band, float critRate) {
    const int32_t base = RandomDamage(band);
    // The division comes first, as the bonus has always been computed.
    const float bonus = (critRate / 100.0f) * static_cast<float>(base);
    // A base of 25 at rate 50 earns 12.5, truncated to 12, for 37 in all.
    return base + TruncatedToInt32(bonus);
}

int32_t ExactDamageOnHit(const Damage& band, HitType hitType, float critRate) {
    return hitType == HitType::CRIT ? CritDamage(band, critRate) : RandomDamage(band);
}

DamageInfo Roll(const Damage& band, float critChance, float critRate,
                engine::Handle<engine::Transform> target) {
    // Two statements, so that the critical draw always comes before the amount draw.
    const HitType hitType = IsCrit(critChance) ? HitType::CRIT : HitType::NORMAL;
    const int32_t amount = ExactDamageOnHit(band, hitType, critRate);
    return DamageInfo(hitType, amount, target);
}

} // namespace Core::Player::Spell::DamageRoll
