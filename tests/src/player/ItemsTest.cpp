// Equipment taking itself off: the responses exist only after InitEvents, once per call, and always empty
// the equipment's own slot.
#include "engine/core/Log.h"
#include "src/GameTypes.h"
#include "src/player/Consumable.h"
#include "src/player/Equipment.h"
#include "src/player/EquipmentSlot.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>

namespace {

using Core::Item::Equipment;
using Core::Item::EquipmentSlot;
using Core::Item::ItemData;

// Each test starts with the helmet already in the head slot and an empty log. The helmet and the
// slot point at each other, while the boots are given no slot, which lets a test tell the passed
// item from the owner.
class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCapture();
        helmet._name = "Iron Helm";
        helmet.equipmentSlot = &head;
        other._name = "Leather Boots";
        head.EquippedItem(&helmet);
    }
    // The line carries the name of the item passed to UnEquipItem, which need not be the item
    // whose slot is emptied.
    int UnEquipLines(const std::string& name) const {
        return engine::Log::CountCaptured(engine::LogLevel::Info, "Item UnEquipped " + name);
    }

    EquipmentSlot head;
    Equipment helmet;
    Equipment other;
};

TEST_F(ItemsTest, UnEquipBeforeInitEventsDoesNothing) {
    helmet.UnEquipItem(helmet);
    EXPECT_EQ(head.EquippedItem().Get(), &helmet);
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(ItemsTest, UnEquipAfterInitEventsEmptiesTheSlotAndSaysSoOncePerCall) {
    // The same helmet serves both passes, so its responses add up: pass one has one registration
    // and logs one line, pass two has two and a single UnEquipItem logs two lines. Clearing the
    // log keeps the first pass's line out of the second count, which would otherwise be 3.
    for (int calls = 1; calls <= 2; ++calls) {
        SCOPED_TRACE(std::to_string(calls) + " InitEvents calls");
        engine::Log::ClearCapture();
        // The previous pass emptied the slot, so the helmet has to be put back before it can be
        // taken off again.
        head.EquippedItem(&helmet);
        helmet.InitEvents();
        helmet.UnEquipItem(helmet);
        EXPECT_EQ(head.EquippedItem().Get(), nullptr);
        EXPECT_EQ(UnEquipLines("Iron Helm"), calls);
    }
}

TEST_F(ItemsTest, TheSlotEmptiedIsTheEquipmentsOwnWhicheverItemIsPassed) {
    helmet.InitEvents();
    // The boots have no slot of their own, so the helmet's slot is the one emptied, yet the log
    // line names the boots.
    helmet.UnEquipItem(other);
    EXPECT_EQ(head.EquippedItem().Get(), nullptr);
    EXPECT_EQ(UnEquipLines("Leather Boots"), 1);
}

TEST_F(ItemsTest, SlotMismatchIsReportedByItsResponse) {
    helmet.InitEvents();
    // The mismatch response is invoked directly; it logs the passed item and leaves the helmet
    // equipped.
    helmet.SlotMissMatchAction.Invoke(&other);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Slot Missmatch Leather Boots"), 1);
    EXPECT_EQ(head.EquippedItem().Get(), &helmet);
}

TEST_F(ItemsTest, RecordsAreRegisteredWithTheirFieldsInOrderAndTheirMenus) {
    const struct {
        const char* type;
        std::vector<std::string> fields;
        const char* menu; // empty: none
    } cases[] = {
        {"ItemData", {"ID_Ref", "_name", "icon", "prefab", "Level", "rarity"}, ""},
        {"Consumable",
         {"ID_Ref", "_name", "icon", "prefab", "Level", "rarity", "maxStack"},
         "CORE/Item/Consumable"},
        {"Equipment",
         {"ID_Ref", "_name", "icon", "prefab", "Level", "rarity", "equipmentSlot"},
         "CORE/Item/Equipment"},
        {"EquipmentSlot", {"_name", "icon", "equippedItem"}, "CORE/Item/Addons/EquipmentSlot"},
        {"Rarity",
         {"rarityName", "rarityColor", "icon", "Description", "rarityType"},
         "CORE/Item/Addons/Rarity"},
        {"Inventory", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(testsupport::FieldNames(*type), c.fields);
        // A type registered without a menu is read as an empty path, which is what the rows with
        // "" expect.
        EXPECT_EQ(type->menu ? type->menu->menuPath : std::string(), c.menu);
    }
}

} // namespace
