#pragma once
// A place on the body that holds one piece of equipment.
#include "engine/core/Handle.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/ItemData.h"

#include <string>

namespace Core::Item {

class EquipmentSlot : public engine::DataAsset {
public:
    std::string _name;
    engine::Handle<engine::Object> icon; // an image asset

    const engine::Handle<ItemData>& EquippedItem() const { return equippedItem; }
    void EquippedItem(engine::Handle<ItemData> item) { equippedItem = item; }

    static void Reflect(engine::TypeBuilder<EquipmentSlot>& type);

private:
    engine::Handle<ItemData> equippedItem;
};

} // namespace Core::Item
