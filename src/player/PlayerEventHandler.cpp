/*
 * Carries a hit from the striker to the player's body. GetHit passes the damage to
 * ApplyTakenDamage, which changes the PlayerDefinition found in Start and redraws its display, and
 * then plays a pooled effect at the bone point.
 */
#include "src/player/PlayerEventHandler.h"

#include "engine/core/Error.h"
#include "engine/core/Transform.h"
#include "src/combat/IHitInfo.h"
#include "src/core/HitEffectPool.h"
#include "src/core/RequireField.h"

namespace Core::Player {

namespace {

// Health is not bounded below; the sum wraps rather than being undefined at the far end of the range.
int32_t Lowered(int32_t health, int32_t damage) {
    // Unsigned arithmetic makes the wrap well defined. In the ordinary case 10 health less 25
    // damage gives -15.
    return static_cast<int32_t>(static_cast<uint32_t>(health) - static_cast<uint32_t>(damage));
}

} // namespace

void PlayerEventHandler::Start() {
    _playerDefinition = GetComponent<PlayerDefinition>();
    // Making room in the pool is optional, so a missing body or bone point is passed over here;
    // GetHit is where both are required.
    if (_playerDefinition.IsAlive() && _playerDefinition->bonePoint.IsAlive()) {
        CORE::General::HitEffectPool::MakeRoomUnder(*_playerDefinition->bonePoint);
    }
}

PlayerDefinition& PlayerEventHandler::Definition() const {
    return CORE::General::RequireField(_playerDefinition, *this, "_playerDefinition");
}

void PlayerEventHandler::ApplyTakenDamage(int32_t damage) {
    PlayerDefinition& definition = Definition();
    definition.currentHealth = Lowered(definition.currentHealth, damage);
    // Recomputed from the new health on each call: 20 health less 20 damage gives 0, which already
    // counts as dead.
    definition.isDead = definition.currentHealth <= 0;
    definition.UpdateUI();
}

engine::Task<> PlayerEventHandler::GetHit(IHitInfo& hitInfo) {
    // Damage comes first, so it has been applied even if the effect or the bone point then turns
    // out to be missing.
    ApplyTakenDamage(hitInfo.damageInfo.Amount);
    const engine::ParticleEffect& effect =
        CORE::General::RequireField(hitInfo.onhitFx, *this, "the striker's onhitFx");
    engine::Transform& bone = CORE::General::RequireField(Definition().bonePoint, *this, "bonePoint");
    CORE::General::HitEffectPool::Of(GetObject().GetRuntime()).Take(effect, bone).Play();
    // Makes this a coroutine although it awaits nothing; hitInfo is held by reference and must
    // live until the body has run.
    co_return;
}

void PlayerEventHandler::Reflect(engine::TypeBuilder<PlayerEventHandler>& type) {
    type.Operation("ApplyTakenDamage", &PlayerEventHandler::ApplyTakenDamage);
}

} // namespace Core::Player
