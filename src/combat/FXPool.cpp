/*
 * Switches the assigned blood-aura object on, as an operation that scene data can call by name.
 */
#include "src/combat/FXPool.h"

#include "src/core/RequireField.h"

void FXPool::BloodAuraShow() {
    CORE::General::RequireField(bloodAura, *this, "bloodAura").SetActive(true);
}

void FXPool::Reflect(engine::TypeBuilder<FXPool>& type) {
    type.Field("bloodAura", &FXPool::bloodAura).Operation("BloodAuraShow", &FXPool::BloodAuraShow);
}
