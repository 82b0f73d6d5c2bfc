#pragma once
// What monsters strike on the player: it takes the striker's damage off the body's health, marks the body
// dead at zero or below, and plays the striker's hit effect at the bone point.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/combat/IDamageable.h"
#include "src/player/PlayerDefinition.h"

namespace Core::Player {

class PlayerEventHandler : public engine::Component, public IDamageable {
public:
    // Finds the body on the same object.
    void Start() override;

    void ApplyTakenDamage(int32_t damage) override;
    engine::Task<> GetHit(IHitInfo& hitInfo) override;

    static void Reflect(engine::TypeBuilder<PlayerEventHandler>& type);

private:
    PlayerDefinition& Definition() const;

    engine::Handle<PlayerDefinition> _playerDefinition;
};

} // namespace Core::Player
