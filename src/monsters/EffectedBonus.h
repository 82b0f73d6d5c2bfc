#pragma once
// The bonus that turns a monster's stat points into its value: only Multiplier is read.
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <string>

class EffectedBonus : public engine::DataAsset {
public:
    std::string Name;
    float Multiplier = 0.0f;
    float value = 0.0f;

    static void Reflect(engine::TypeBuilder<EffectedBonus>& type) {
        type.Field("Name", &EffectedBonus::Name)
            .Field("Multiplier", &EffectedBonus::Multiplier)
            .Field("value", &EffectedBonus::value)
            .Menu("EffectedBonus", "SO/CORE/MONSTER/STAT/EFFECTEDBONUS");
    }
};
