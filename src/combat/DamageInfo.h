#pragma once
// The value record of one hit: how it landed, how much it takes off and what it struck. Only the damage
// rolls make one; it travels with the striker (as its hit information) and with the on-hit notification.
#include "engine/core/EnumRange.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>

namespace Others::Projectile {

// No roll produces HEAL; the readers decide what it means for them.
enum class HitType : int32_t { NORMAL = 0, CRIT = 1, HEAL = 2 };
constexpr engine::EnumRange<HitType> EnumRangeOf(HitType) {
    return {HitType::NORMAL, HitType::HEAL};
}

struct DamageInfo {
    DamageInfo() = default;
    DamageInfo(::Others::Projectile::HitType hitType, int32_t amount,
               engine::Handle<engine::Transform> target)
        : HitType(hitType), Amount(amount), Target(target) {}

    ::Others::Projectile::HitType HitType = ::Others::Projectile::HitType::NORMAL;
    int32_t Amount = 0;
    engine::Handle<engine::Transform> Target; // the struck object's transform, not owned

    static void Reflect(engine::TypeBuilder<DamageInfo>& type) {
        type.Field("HitType", &DamageInfo::HitType)
            .Field("Amount", &DamageInfo::Amount)
            .Field("Target", &DamageInfo::Target);
    }
};

} // namespace Others::Projectile
