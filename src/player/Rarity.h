#pragma once
// How rare an item is: a name, colour, icon and description for its kind.
#include "engine/core/Handle.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/ItemEnums.h"

#include <glm/vec4.hpp>
#include <string>

namespace Core::Item {

class Rarity : public engine::DataAsset {
public:
    std::string rarityName;
    glm::vec4 rarityColor{0.0f};         // red, green, blue, alpha
    engine::Handle<engine::Object> icon; // an image asset
    std::string Description;
    ItemEnums::RarityType rarityType = ItemEnums::RarityType::Common;

    static void Reflect(engine::TypeBuilder<Rarity>& type);
};

} // namespace Core::Item
