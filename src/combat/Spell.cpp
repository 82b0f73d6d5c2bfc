/*
 * Carries a player spell from its cast to its damage. Timeline first runs the base action, then
 * starts the cooldown, raises the prepare event, plays the animation and derives its waits from
 * the animator state's length, with Cast between the two waits. Damage takes a separate path:
 * SetAttackDamage builds the band, and DefineDamage draws a hit type and an amount from it for
 * each target. Initialize leaves the band alone, so a changed attack value reaches hits only
 * through UpdateDamage or SetAttackDamage.
 */
#include "src/combat/Spell.h"

#include "engine/anim/Animator.h"
#include "engine/task/Delays.h"
#include "src/combat/SpellCaster.h"
#include "src/core/RequireField.h"
#include "src/monsters/Brain.h"
#include "src/player/PlayerDefinition.h"
#include "src/player/PlayerFsm.h"

namespace Core::Player::Spell {

using Others::Projectile::DamageInfo;
using Others::Projectile::HitType;

void Spell::Initialize(PlayerFsm& stateMachine) {
    // The flag is a reflected field, so it could be loaded as true with no countdown running to
    // clear it.
    isCooldown = false;
    exactattackDamage = TruncatedToInt32(Require(attackDamage, "attackDamage").Value * attackMultiplier);
    PlayerAction::Initialize(stateMachine);
}

void Spell::Cast(PlayerFsm& /*fsm*/) {
    Require(CastEvent, "CastEvent").Raise();
}

engine::Task<> Spell::Invoke(PlayerFsm& stateMachine) {
    return Timeline(engine::Handle<Spell>(this), engine::Handle<PlayerFsm>(&stateMachine));
}

engine::Task<> Spell::Timeline(engine::Handle<Spell> self, engine::Handle<PlayerFsm> fsm) {
    Spell& spell = self.Checked();
    // This comes before the cooldown: if the base action throws, neither the flag nor the
    // countdown has been started.
    co_await spell.PlayerAction::Invoke(fsm.Checked());
    spell.isCooldown = true;
    // The cooldown runs from the start of the cast; the caster clears the flag when it ends.
    CORE::General::RequireField(fsm->_spellCaster(), *fsm, "_spellCaster")
        .SpellCasted(spell._cooldown, spell.GetName());
    spell.Require(spell.PrepareEvent, "PrepareEvent").Raise();
    co_await fsm->ActivateAnimation(spell.animationData.HashKey, spell.animationData.CallType);

    // The animator takes the cast state in the frame the request was made; its length times the rest.
    co_await engine::DelayMilliseconds(10);
    // Read only after the wait. Earlier, the layer could still report the previous state, and that
    // state's length would time the cast.
    const engine::AnimatorStateInfo state =
        CORE::General::RequireField(fsm->animator, *fsm, "animator").GetCurrentStateInfo(spell.animLayer);
    spell.TotalDelay = state.length;
    // A state of 1.2 seconds with a divider of 3 casts at 0.4 seconds and leaves 0.8 for the
    // second wait. A divider of 1 puts the cast at the very end; one below 1 would make the second
    // wait negative.
    spell.castDelay = spell.TotalDelay / spell.castdelayDivider;

    co_await engine::DelaySeconds(spell.castDelay);
    spell.Cast(fsm.Checked());
    // The task completes at the end of the state, not at the cast, so a spell that awaits it stays
    // in its cast through the follow-through.
    co_await engine::DelaySeconds(spell.TotalDelay - spell.castDelay);
}

engine::Task<> Spell::OnFailed(PlayerFsm& stateMachine) {
    CORE::General::RequireField(stateMachine.brain(), stateMachine, "brain").UpdateNerastMonster();
    return PlayerAction::OnFailed(stateMachine);
}

void Spell::ReleaseMovementLock(const engine::Handle<BoolVariable>& lock, const PlayerFsm& fsm) const {
    BoolVariable& flag = Require(lock, "ismovementLocked");
    const Core::Player::PlayerDefinition* body = fsm._playerDefinition().Get();
    // A missing player definition counts as alive, so the lock is still released.
    if (body == nullptr || !body->isDead) {
        flag.value = false;
    }
}

void Spell::ThrowMissing(const char* fieldName) const {
    throw engine::MissingReferenceError("spell '" + GetName() + "': " + fieldName + " is not set");
}

// ---- damage

void Spell::UpdateDamage(PlayerFsm& fsm) {
    SetAttackDamage(fsm);
}

void Spell::SetAttackDamage(PlayerFsm& /*fsm*/) {
    // The spread is taken from the whole exact damage, not from the product.
    exactattackDamage = TruncatedToInt32(Require(attackDamage, "attackDamage").Value * attackMultiplier);
    // An attack value of 25 with a multiplier of 1.5 gives 37.5, which is stored as 37, and the
    // band spreads from 37.
    damageonHit = DamageRoll::Spread(static_cast<float>(exactattackDamage));
}

HitType Spell::GetHitType() {
    return DamageRoll::IsCrit(Require(critChance, "critChance").Value) ? HitType::CRIT : HitType::NORMAL;
}

int32_t Spell::GetExactDamageOnHit(HitType hittype) {
    // The rate is required only for a critical hit, so a normal hit can be rolled with critRate
    // unset.
    const float rate = hittype == HitType::CRIT ? Require(critRate, "critRate").Value : 0.0f;
    return DamageRoll::ExactDamageOnHit(damageonHit, hittype, rate);
}

engine::Task<DamageInfo> Spell::DefineDamage(engine::Handle<engine::Transform> target) {
    // Drawn once and used for both the amount and the record. A second draw could label a normal
    // amount as critical.
    const HitType hitType = GetHitType();
    const DamageInfo record(hitType, GetExactDamageOnHit(hitType), target);
    Require(OnHit, "OnHit").Raise(record);
    co_return record;
}

void Spell::Reflect(engine::TypeBuilder<Spell>& type) {
    type.Field("attackMultiplier", &Spell::attackMultiplier)
        .Field("isCooldown", &Spell::isCooldown)
        .Field("attackRange", &Spell::attackRange)
        .Field("CastEvent", &Spell::CastEvent)
        .Field("PrepareEvent", &Spell::PrepareEvent)
        .Field("OnHit", &Spell::OnHit)
        .Field("attackspeedAnimationHash", &Spell::attackspeedAnimationHash)
        .Field("animLayer", &Spell::animLayer)
        .Field("attackSpeed", &Spell::attackSpeed)
        .Field("damageonHit", &Spell::damageonHit)
        .Field("attackDamage", &Spell::attackDamage)
        .Field("exactattackDamage", &Spell::exactattackDamage)
        .Field("critChance", &Spell::critChance)
        .Field("critRate", &Spell::critRate)
        .Field("castdelayDivider", &Spell::castdelayDivider)
        .Field("onHitFx", &Spell::onHitFx)
        .Field("afterHitFx", &Spell::afterHitFx)
        .Field("damageoverMS", &Spell::damageoverMS)
        .Field("lifeTime", &Spell::lifeTime)
        .Field("_cooldown", &Spell::_cooldown)
        // The spell buttons call the action protocol with the player's driver.
        .Operation<PlayerFsm&>("Call", static_cast<void (Spell::*)(PlayerFsm&)>(&Spell::Call));
}

} // namespace Core::Player::Spell
