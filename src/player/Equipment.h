#pragma once
// An item worn in an equipment slot. Taking it off empties its own slot and says so in the log, once per
// InitEvents call; a wrong-slot report is wired the same way, though nothing raises it.
#include "engine/data/reflection/CallbackList.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/EquipmentSlot.h"
#include "src/player/NonConsumable.h"

#include <type_traits>

namespace Core::Item {

class Equipment : public NonConsumable {
public:
    engine::Handle<EquipmentSlot> equipmentSlot;
    engine::CallbackList<ItemData*> UnEquipAction;       // not saved
    engine::CallbackList<ItemData*> SlotMissMatchAction; // not saved

    // Adds the two responses again at every call, so a second call makes each run twice.
    void InitEvents();
    // Raises UnEquipAction with the item when it holds any response; otherwise does nothing.
    template <typename TItem>
    requires std::is_base_of_v<ItemData, TItem>
    void UnEquipItem(TItem& item) {
        if (UnEquipAction.ListenerCount() > 0 || !UnEquipAction.Entries().empty()) {
            UnEquipAction.Invoke(&item);
        }
    }

    static void Reflect(engine::TypeBuilder<Equipment>& type);

private:
    void UnEquipped(ItemData* item);
    void SlotMissMatch(ItemData* item);
};

} // namespace Core::Item
