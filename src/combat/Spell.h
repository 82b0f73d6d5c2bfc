#pragma once
// The base of the player's spells: a player action with a cooldown flag, a cast timeline read from the
// cast animation, the cast notifications, the damage band and its roll, and the settings that projectiles
// and area effects read when they strike.
#include "engine/core/Error.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/task/Task.h"
#include "src/combat/DamageInfo.h"
#include "src/combat/DamageRoll.h"
#include "src/core/BoolVariable.h"
#include "src/core/GameEvent.h"
#include "src/core/TypedGameEvents.h"
#include "src/player/PlayerAction.h"
#include "src/player/StatBonus.h"

#include <cstdint>

namespace Core::FSM {
class PlayerFsm;
}

namespace Core::Player::Spell {

class Spell : public Core::Player::FSM::PlayerAction {
public:
    using Damage = ::Core::Player::Spell::Damage;
    using PlayerFsm = Core::FSM::PlayerFsm;

    bool isCooldown = false; // set by the timeline, cleared by the spell caster's countdown
    float attackRange = 0.0f;
    engine::Handle<Core::EVENTS::DamageEvent::OnHitEvent> OnHit; // raised with every hit this spell rolls
    engine::Handle<engine::ParticleEffect> onHitFx;              // what a struck object plays
    engine::Handle<engine::ParticleEffect> afterHitFx;
    int32_t damageoverMS = 0; // the area effect's delay before its strike, or its period
    float lifeTime = 0.0f;    // seconds a repeating area effect lasts

    // Clears the cooldown and refreshes the exact damage (not the band).
    void Initialize(PlayerFsm& stateMachine) override;
    // The spell's effect at its cast moment: the cast notification.
    virtual void Cast(PlayerFsm& fsm);

    // The band from the player's attack damage; fsm is not read.
    void UpdateDamage(PlayerFsm& fsm);
    void SetAttackDamage(PlayerFsm& fsm);
    Others::Projectile::HitType GetHitType();
    int32_t GetExactDamageOnHit(Others::Projectile::HitType hittype);
    // One hit on target: critical draw, amount draw, then OnHit raised before the result is handed back.
    engine::Task<Others::Projectile::DamageInfo> DefineDamage(engine::Handle<engine::Transform> target);

    const Damage& DamageOnHit() const { return damageonHit; }
    int32_t ExactAttackDamage() const { return exactattackDamage; }

    static void Reflect(engine::TypeBuilder<Spell>& type);

protected:
    // The cast timeline: slot, cooldown, countdown, prepare notification, animation, then the cast at the
    // state's length over castdelayDivider, and the rest of the state after it.
    engine::Task<> Invoke(PlayerFsm& stateMachine) override;
    // Retargets the nearest monster, then frees the slot.
    engine::Task<> OnFailed(PlayerFsm& stateMachine) override;

    // The asset's own reference field, or an error naming the spell and the field.
    template <typename T>
    T& Require(const engine::Handle<T>& field, const char* fieldName) const {
        if (T* target = field.Get()) {
            return *target;
        }
        ThrowMissing(fieldName);
    }
    // Lets go of the shared movement lock, but only while the player lives: the dead state holds the same
    // lock until revival, and a spell ending on a corpse must not let it walk.
    void ReleaseMovementLock(const engine::Handle<BoolVariable>& lock, const PlayerFsm& fsm) const;

    engine::Handle<GameEvent> CastEvent;
    engine::Handle<GameEvent> PrepareEvent;
    int32_t attackspeedAnimationHash = 0; // the animator parameter of this spell's speed; nothing reads it
    int32_t animLayer = 0;                // the layer whose current state times the cast
    engine::Handle<Data::AttackSpeed> attackSpeed;
    Damage damageonHit;
    engine::Handle<Data::AttackDamage> attackDamage;
    int32_t exactattackDamage = 0;
    engine::Handle<Data::CritChance> critChance;
    engine::Handle<Data::CritRate> critRate;
    float castdelayDivider = 1.0f; // [Limit: >= 1] the cast comes at the state's length over it
    float _cooldown = 0.0f;        // seconds, handed to the spell caster

private:
    static engine::Task<> Timeline(engine::Handle<Spell> self, engine::Handle<PlayerFsm> fsm);
    [[noreturn]] void ThrowMissing(const char* fieldName) const;

    float attackMultiplier = 0.0f;
};

} // namespace Core::Player::Spell
