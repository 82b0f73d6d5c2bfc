/*
 * Gives the type registry a name, a base type and a Reflect function for each component that
 * delivers a hit or shows its effects.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/combat/AOEBehaviour.h"
#include "src/combat/AfterEffects.h"
#include "src/combat/DamageTextBehaviour.h"
#include "src/combat/FXPool.h"
#include "src/combat/MProjectileBehaviour.h"
#include "src/combat/ProjectileBehaviour.h"

namespace game {

// Registers projectiles, area effects and hit feedback.
void RegisterHitDeliveryTypes(engine::TypeRegistry& registry) {
    using namespace Others::Projectile;
    // The string is independent of the C++ name, so renaming the class does not rename the
    // registered type.
    registry.Register<ProjectileBehaviour, engine::Component>("ProjectileBehaviour",
                                                              &ProjectileBehaviour::Reflect);
    // Names ProjectileBehaviour as its base, not engine::Component, and comes after it; its own
    // Reflect lists just the two fields it adds.
    registry.Register<MProjectileBehaviour, ProjectileBehaviour>("MProjectileBehaviour",
                                                                 &MProjectileBehaviour::Reflect);
    registry.Register<AOEBehaviour, engine::Component>("AOEBehaviour", &AOEBehaviour::Reflect);
    registry.Register<AfterEffects, engine::Component>("AfterEffects", &AfterEffects::Reflect);
    registry.Register<DamageTextBehaviour, engine::Component>("DamageTextBehaviour",
                                                              &DamageTextBehaviour::Reflect);
    registry.Register<FXPool, engine::Component>("FXPool", &FXPool::Reflect);
}

} // namespace game
