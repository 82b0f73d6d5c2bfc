/*
 * Binds the item's saved members by name; ID is not among them, so binding these fields leaves it
 * at its initial 0.
 */
#include "src/player/ItemData.h"

#include "src/player/Rarity.h"

namespace Core::Item {

void ItemData::Reflect(engine::TypeBuilder<ItemData>& type) {
    type.Field("ID_Ref", &ItemData::ID_Ref)
        .Field("_name", &ItemData::_name)
        .Field("icon", &ItemData::icon)
        .Field("prefab", &ItemData::prefab)
        .Field("Level", &ItemData::Level)
        .Field("rarity", &ItemData::rarity);
}

} // namespace Core::Item
