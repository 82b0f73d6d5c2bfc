#pragma once
// An older per-stat asset of the monster tools, kept so that its asset files still load; the game does
// not read it.
#include "engine/core/Handle.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/FloatVariable.h"
#include "src/monsters/EffectedBonus.h"

class StatBase : public engine::DataAsset {
public:
    float BaseValue = 0.0f; // [Limit: 0..100 in the editor]
    float Value = 0.0f;     // [Limit: 0..100 in the editor]
    engine::Handle<EffectedBonus> effectedBonus;
    engine::Handle<FloatVariable> CpMultiplier;
    float CombatPowerGiven = 0.0f;
    float BonusValue = 0.0f;

    static void Reflect(engine::TypeBuilder<StatBase>& type) {
        type.Field("BaseValue", &StatBase::BaseValue)
            .Field("Value", &StatBase::Value)
            .Field("effectedBonus", &StatBase::effectedBonus)
            .Field("CpMultiplier", &StatBase::CpMultiplier)
            .Field("CombatPowerGiven", &StatBase::CombatPowerGiven)
            .Field("BonusValue", &StatBase::BonusValue)
            .Menu("NewStat", "SO/CORE/MONSTER/STAT");
    }
};
