/*
 * Exposes a consumable's stack limit and its asset menu entry.
 */
#include "src/player/Consumable.h"

namespace Core::Item {

void Consumable::Reflect(engine::TypeBuilder<Consumable>& type) {
    type.Field("maxStack", &Consumable::maxStack).Menu("New Equipment", "CORE/Item/Consumable");
}

} // namespace Core::Item
