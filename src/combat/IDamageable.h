#pragma once
// What can be struck. Strikers fetch it from the struck object itself and call GetHit once per hit, after
// the damage roll, without waiting for the returned task.
#include "engine/task/Task.h"

#include <cstdint>

class IHitInfo;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    // Takes the damage off the victim's health and marks it dead at zero or below.
    virtual void ApplyTakenDamage(int32_t damage) = 0;
    // Applies the striker's damage and plays its hit effect on the victim; completes before it returns.
    virtual engine::Task<> GetHit(IHitInfo& hitInfo) = 0;

protected:
    IDamageable() = default;
};
