#pragma once
// A small health component over a shared FloatVariable: hits take health off and call the damage
// responses, and the death responses whenever health is at or below 0 after a hit (it keeps no dead mark).
#include "engine/core/Component.h"
#include "engine/data/reflection/CallbackList.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/FloatReference.h"
#include "src/core/FloatVariable.h"
#include "src/core/GameEvent.h"

class UnitHealth : public engine::Component {
public:
    engine::Handle<FloatVariable> HP;
    bool ResetHP = false;
    FloatReference StartingHP;
    engine::CallbackList<> DamageEvent;
    engine::Handle<GameEvent> damage; // carried for scenes; the component neither reads nor raises it
    engine::CallbackList<> DeathEvent;

    // With ResetHP, writes StartingHP into HP through SetValue, so HP's notification is raised.
    void Start() override;
    void GetDamage(float damagemount);

    static void Reflect(engine::TypeBuilder<UnitHealth>& type);
};
