/*
 * Binds the slot's saved data by name, including the private equipped item, which other code
 * reaches through the accessors.
 */
#include "src/player/EquipmentSlot.h"

namespace Core::Item {

void EquipmentSlot::Reflect(engine::TypeBuilder<EquipmentSlot>& type) {
    type.Field("_name", &EquipmentSlot::_name)
        .Field("icon", &EquipmentSlot::icon)
        .Field("equippedItem", &EquipmentSlot::equippedItem)
        .Menu("New EquipmentSlot", "CORE/Item/Addons/EquipmentSlot");
}

} // namespace Core::Item
