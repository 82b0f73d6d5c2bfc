/*
 * Recomputes the combat power each time a value is set through these methods. Writing the Value
 * field directly skips that step, so SetCombatPower has to follow it.
 */
#include "src/player/StatBonus.h"

#include "src/player/Truncated.h"

namespace Core::Player::Data {

void StatBonus::value(float newValue) {
    Value = newValue;
    CombatPowerGiven = TruncatedToInt32(combatpowerMultiplier * newValue);
}

void StatBonus::SetValue(int32_t statpoint) {
    // With 1.5 per point, 7 points give 10.5; at 3 combat power per unit that is 31.5, stored as
    // 31.
    Value = MultiplierForEachStat * static_cast<float>(statpoint);
    SetCombatPower();
}

void StatBonus::SetCombatPower() {
    CombatPowerGiven = TruncatedToInt32(Value * combatpowerMultiplier);
}

void StatBonus::Reflect(engine::TypeBuilder<StatBonus>& type) {
    type.Field("MultiplierForEachStat", &StatBonus::MultiplierForEachStat)
        .Field("combatpowerMultiplier", &StatBonus::combatpowerMultiplier)
        .Field("Value", &StatBonus::Value)
        .Field("_name", &StatBonus::_name)
        .Operation("SetValue", &StatBonus::SetValue)
        .Operation("SetCombatPower", &StatBonus::SetCombatPower);
}

} // namespace Core::Player::Data
