/*
 * Answers an equipment asset's two events: unequipping empties its slot and writes a log line, a
 * slot mismatch is only logged. Neither response is connected until InitEvents has run.
 */
#include "src/player/Equipment.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

#include <string>

namespace Core::Item {

namespace {

// Returns a reference, so the fallback must be static to outlive the call; a null item logs an
// empty name.
const std::string& NameOf(const ItemData* item) {
    static const std::string none;
    return item != nullptr ? item->_name : none;
}

} // namespace

void Equipment::InitEvents() {
    // Captured in place of the raw pointer, which would dangle after the asset is destroyed.
    const engine::Handle<Equipment> self(this);
    // The responses belong to this asset; one that outlives it does nothing.
    UnEquipAction.AddListener([self](ItemData* const& item) {
        if (Equipment* equipment = self.Get()) {
            equipment->UnEquipped(item);
        }
    });
    SlotMissMatchAction.AddListener([self](ItemData* const& item) {
        if (Equipment* equipment = self.Get()) {
            equipment->SlotMissMatch(item);
        }
    });
}

void Equipment::UnEquipped(ItemData* item) {
    // The item serves only the log line, which is written once the slot has been emptied.
    if (EquipmentSlot* slot = equipmentSlot.Get()) {
        slot->EquippedItem(nullptr);
    } else {
        // Get() gives null in both cases; IsEmpty tells them apart.
        throw engine::MissingReferenceError("Equipment '" + GetName() + "': equipmentSlot " +
                                            (equipmentSlot.IsEmpty() ? "is not set" : "was destroyed"));
    }
    engine::Log::Info("Item UnEquipped " + NameOf(item));
}

void Equipment::SlotMissMatch(ItemData* item) {
    engine::Log::Info("Slot Missmatch " + NameOf(item));
}

void Equipment::Reflect(engine::TypeBuilder<Equipment>& type) {
    type.Field("equipmentSlot", &Equipment::equipmentSlot)
        .Operation("InitEvents", &Equipment::InitEvents)
        .Menu("New Equipment", "CORE/Item/Equipment");
}

} // namespace Core::Item
