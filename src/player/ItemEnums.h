/*
 * Fixes the numeric values of two enumerations and pairs each with a range function found by
 * argument-dependent lookup.
 */
#pragma once
// The item enumerations: an item's rarity and the body slot equipment goes in.
#include "engine/core/EnumRange.h"

#include <cstdint>

namespace Core::Item {

class ItemEnums {
public:
    enum class RarityType : int32_t {
        Common = 0,
        Uncommon = 1,
        Rare = 2,
        Epic = 3,
        Legendary = 4,
        Mythical = 5
    };
    // The bounds are the first and last enumerators, so one added after Mythical must become the
    // new upper bound.
    friend constexpr engine::EnumRange<RarityType> EnumRangeOf(RarityType) {
        return {RarityType::Common, RarityType::Mythical};
    }
    enum class EquipSlot : int32_t {
        Head = 0,
        Chest = 1,
        Gloves = 2,
        Boots = 3,
        LeftHand = 4,
        RightHand = 5,
        BothHand = 6,
    };
    friend constexpr engine::EnumRange<EquipSlot> EnumRangeOf(EquipSlot) {
        return {EquipSlot::Head, EquipSlot::BothHand};
    }
};

} // namespace Core::Item
