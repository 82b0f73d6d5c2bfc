/*
 * Health lives in the shared variable, not in the component: Start can refill it and each hit
 * lowers it before the responses run.
 */
#include "src/core/UnitHealth.h"

#include "src/core/RequireField.h"

void UnitHealth::Start() {
    if (ResetHP) {
        CORE::General::RequireField(HP, *this, "HP").SetValue(StartingHP.Value());
    }
}

void UnitHealth::GetDamage(float damagemount) {
    FloatVariable& health = CORE::General::RequireField(HP, *this, "HP");
    health.value -= damagemount;
    DamageEvent.Invoke();
    // Read after the damage responses, so one that lifts health above 0 prevents the death call.
    if (health.value <= 0.0f) {
        DeathEvent.Invoke();
    }
}

void UnitHealth::Reflect(engine::TypeBuilder<UnitHealth>& type) {
    type.Field("HP", &UnitHealth::HP)
        .Field("ResetHP", &UnitHealth::ResetHP)
        .Field("StartingHP", &UnitHealth::StartingHP)
        .Field("DamageEvent", &UnitHealth::DamageEvent)
        .Field("damage", &UnitHealth::damage)
        .Field("DeathEvent", &UnitHealth::DeathEvent)
        .Operation("GetDamage", &UnitHealth::GetDamage);
}
