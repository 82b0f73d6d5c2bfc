/*
 * Registers the rarity's fields under the names its data uses and gives the asset its entry in the
 * creation menu.
 */
#include "src/player/Rarity.h"

namespace Core::Item {

void Rarity::Reflect(engine::TypeBuilder<Rarity>& type) {
    type.Field("rarityName", &Rarity::rarityName)
        .Field("rarityColor", &Rarity::rarityColor)
        .Field("icon", &Rarity::icon)
        .Field("Description", &Rarity::Description)
        .Field("rarityType", &Rarity::rarityType)
        .Menu("New Rarity", "CORE/Item/Addons/Rarity");
}

} // namespace Core::Item
