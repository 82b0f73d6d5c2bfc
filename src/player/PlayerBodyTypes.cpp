/*
 * Ties each class to a string name, its base type and, where it has one, the Reflect function that
 * binds its fields. A base registered here comes before the classes that name it: StatBonus before
 * its kinds, ItemData before NonConsumable, and NonConsumable before Equipment. Keep that order
 * when adding a class.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/player/Consumable.h"
#include "src/player/Equipment.h"
#include "src/player/EquipmentSlot.h"
#include "src/player/Inventory.h"
#include "src/player/ItemData.h"
#include "src/player/NonConsumable.h"
#include "src/player/PlayerData.h"
#include "src/player/PlayerDefinition.h"
#include "src/player/PlayerEventHandler.h"
#include "src/player/Rarity.h"
#include "src/player/Stat.h"
#include "src/player/StatBonus.h"

#include <string>

namespace game {

namespace {

// Each bonus kind is its base under its own name and menu entry.
template <typename TBonus>
void RegisterBonusKind(engine::TypeRegistry& registry, const std::string& name) {
    // For "CritRate" the label becomes "New CritRate" and the path
    // "CORE/Player/Data/StatBonus/CritRate", so the one string passed in sets the type name and
    // both menu texts.
    registry.Register<TBonus, Core::Player::Data::StatBonus>(name).Menu("New " + name,
                                                                        "CORE/Player/Data/StatBonus/" + name);
}

} // namespace

// Registers the player's body, stats, bonuses, progress record and items.
void RegisterPlayerBodyTypes(engine::TypeRegistry& registry) {
    using namespace Core::Player;
    using namespace Core::Player::Data;

    registry.Register<StatBonus, engine::DataAsset>("StatBonus", &StatBonus::Reflect);
    RegisterBonusKind<AttackDamage>(registry, "AttackDamage");
    RegisterBonusKind<AttackSpeed>(registry, "AttackSpeed");
    RegisterBonusKind<CritChance>(registry, "CritChance");
    RegisterBonusKind<CritRate>(registry, "CritRate");
    // The Data qualifier selects the bonus kind, whatever else the namespaces opened above may
    // call Health.
    RegisterBonusKind<Data::Health>(registry, "Health");
    RegisterBonusKind<MagicDamageReduction>(registry, "MagicDamageReduction");
    RegisterBonusKind<PhysicalDamageReduction>(registry, "PhysicalDamageReduction");
    registry.Register<Stat, engine::DataAsset>("Stat", &Stat::Reflect);
    registry.Register<PlayerData, engine::DataAsset>("PlayerData", &PlayerData::Reflect);

    registry.Register<PlayerDefinition, engine::Component>("PlayerDefinition", &PlayerDefinition::Reflect);
    registry.Register<PlayerEventHandler, engine::Component>("PlayerEventHandler",
                                                             &PlayerEventHandler::Reflect);

    using namespace Core::Item;
    registry.Register<ItemData, engine::DataAsset>("ItemData", &ItemData::Reflect);
    // Passes no Reflect function, as the class adds no members to ItemData.
    registry.Register<NonConsumable, ItemData>("NonConsumable");
    registry.Register<Consumable, ItemData>("Consumable", &Consumable::Reflect);
    registry.Register<Equipment, NonConsumable>("Equipment", &Equipment::Reflect);
    registry.Register<EquipmentSlot, engine::DataAsset>("EquipmentSlot", &EquipmentSlot::Reflect);
    registry.Register<Rarity, engine::DataAsset>("Rarity", &Rarity::Reflect);
    // Inventory is both a namespace and the class inside it. With Core::Player opened above, the
    // bare name would mean the namespace, hence the full path.
    registry.Register<Core::Player::Inventory::Inventory, engine::DataAsset>("Inventory");
}

} // namespace game
