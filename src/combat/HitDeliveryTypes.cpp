#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"

namespace game {

// Registers projectiles, area effects and hit feedback.
void RegisterHitDeliveryTypes(engine::TypeRegistry& /*registry*/) {}

} // namespace game
