#pragma once
// One of the player's seven stat bonuses: a value that its stat's points drive, and the combat power that
// value gives. The bonus kinds below only name which bonus an asset is; the spells read the value of
// AttackDamage, CritChance and CritRate, and the body reads Health as its maximum health.
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <string>

namespace Core::Player::Data {

class StatBonus : public engine::DataAsset {
public:
    float MultiplierForEachStat = 0.0f; // value per stat point
    float combatpowerMultiplier = 0.0f; // combat power per unit of value
    float Value = 0.0f;
    int32_t CombatPowerGiven = 0; // Value × combatpowerMultiplier, truncated toward zero; never saved
    std::string _name;            // the health bonus is recognised by the name "Health"

    float value() const { return Value; }
    void value(float newValue);
    // Value from a stat's points, then the combat power it gives.
    void SetValue(int32_t statpoint);
    void SetCombatPower();

    static void Reflect(engine::TypeBuilder<StatBonus>& type);
};

class AttackDamage : public StatBonus {};
class AttackSpeed : public StatBonus {};
class CritChance : public StatBonus {};
class CritRate : public StatBonus {};
class Health : public StatBonus {};
class MagicDamageReduction : public StatBonus {};
class PhysicalDamageReduction : public StatBonus {};

} // namespace Core::Player::Data
