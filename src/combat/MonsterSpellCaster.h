#pragma once
// The caster component that every monster carries: whether it fights in melee or at range, and the point
// under which a ranged monster's projectile is released.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"

#include <cstdint>

class MonsterSpellCaster : public engine::Component {
public:
    enum class Spec : int32_t { Melee = 0, Range = 1 };
    friend constexpr engine::EnumRange<Spec> EnumRangeOf(Spec) { return {Spec::Melee, Spec::Range}; }

    // The release point, read by the monster projectile pool.
    const engine::Handle<engine::Transform>& castRoot() const { return castRoot_; }

    static void Reflect(engine::TypeBuilder<MonsterSpellCaster>& type) {
        type.Field("spec", &MonsterSpellCaster::spec).Field("castRoot", &MonsterSpellCaster::castRoot_);
    }

private:
    Spec spec = Spec::Melee;
    engine::Handle<engine::Transform> castRoot_;
};
