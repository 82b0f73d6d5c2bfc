#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/combat/AfterEffects.h"
#include "src/combat/DamageTextBehaviour.h"
#include "src/combat/FXPool.h"

namespace game {

// Registers projectiles, area effects and hit feedback.
void RegisterHitDeliveryTypes(engine::TypeRegistry& registry) {
    registry.Register<AfterEffects, engine::Component>("AfterEffects", &AfterEffects::Reflect);
    registry.Register<DamageTextBehaviour, engine::Component>("DamageTextBehaviour",
                                                              &DamageTextBehaviour::Reflect);
    registry.Register<FXPool, engine::Component>("FXPool", &FXPool::Reflect);
}

} // namespace game
