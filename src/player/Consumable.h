#pragma once
// Items that are used up, stacked up to maxStack in one place.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/ItemData.h"

#include <cstdint>

namespace Core::Item {

class Consumable : public ItemData {
public:
    uint32_t maxStack = 0;

    static void Reflect(engine::TypeBuilder<Consumable>& type);
};

} // namespace Core::Item
