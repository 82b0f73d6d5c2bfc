/*
 * Enters the particle effect in the type registry as a component, with its fields and operations.
 */
#include "engine/fx/FxTypes.h"

#include "engine/data/reflection/TypeRegistry.h"
#include "engine/fx/ParticleEffect.h"

namespace engine {

void RegisterFxTypes(TypeRegistry& registry) {
    registry.Register<ParticleEffect, Component>("ParticleEffect", &ParticleEffect::Reflect);
}

} // namespace engine
