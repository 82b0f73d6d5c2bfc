#pragma once
// What the aimed area spell announces when it starts aiming: how far it reaches and how wide it lands.
#include "engine/data/reflection/TypeRegistry.h"

namespace Core::Player::Spell {

struct AimSpellVariables {
    AimSpellVariables() = default;
    AimSpellVariables(float attackRange, float attackRadius)
        : AttackRange(attackRange), AttackRadius(attackRadius) {}

    float AttackRange = 0.0f;
    float AttackRadius = 0.0f;

    static void Reflect(engine::TypeBuilder<AimSpellVariables>& type) {
        type.Field("AttackRange", &AimSpellVariables::AttackRange)
            .Field("AttackRadius", &AimSpellVariables::AttackRadius);
    }
};

} // namespace Core::Player::Spell
