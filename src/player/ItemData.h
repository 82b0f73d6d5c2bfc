#pragma once
// The base of every item the player could own: names, icon, model, level and rarity. Nothing in the game
// creates or drops items yet; they are authored records.
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <string>

namespace Core::Item {

class Rarity;

class ItemData : public engine::DataAsset {
public:
    std::string ID_Ref;                  // the reference name a JSON record of the item is found by
    std::string _name;                   // shown, and printed by the equipment messages
    engine::Handle<engine::Object> icon; // an image asset
    engine::Handle<engine::SceneObject> prefab;
    int32_t ID = 0; // not saved
    int32_t Level = 0;
    engine::Handle<Rarity> rarity;

    static void Reflect(engine::TypeBuilder<ItemData>& type);
};

} // namespace Core::Item
