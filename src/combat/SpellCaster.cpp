/*
 * Carries a spell from the aiming finger to its cast and back off cooldown. Each frame Update
 * picks one touch and Aim turns it into spellcastLocation, which is handed to descentTears when
 * the touch ends. The indicator's position is read back as part of the aiming state, so moving it
 * also affects the next range check. SpellCasted runs separately: it starts a countdown that
 * clears the spell's isCooldown flag. Awake has to fill fsm before UpdateSpells or the end of an
 * aiming touch uses it.
 */
#include "src/combat/SpellCaster.h"

#include "engine/input/InputSystem.h"
#include "src/combat/AOE.h"
#include "src/combat/SingleTarget.h"
#include "src/combat/Spell.h"
#include "src/combat/SpellButton.h"
#include "src/core/RequireField.h"
#include "src/game/AudioManager.h"
#include "src/player/PlayerFsm.h"

#include <glm/geometric.hpp>
#include <limits>

using CORE::General::RequireField;

void SpellCaster::Awake() {
    fsm = GetComponent<Core::FSM::PlayerFsm>();
}

void SpellCaster::Start() {
    UpdateSpells();
}

// Also bound as an operation, so the bands can be computed again after the player's stats change.
// An empty list does nothing, but fsm is still asked for first.
void SpellCaster::UpdateSpells() {
    Core::FSM::PlayerFsm& driver = RequireField(fsm, *this, "fsm");
    for (const SpellHandle& spell : spells) {
        spell.Checked().UpdateDamage(driver);
    }
}

// ---- cooldowns

void SpellCaster::SpellCasted(float spelcastDuration, const std::string& name) {
    // Names are compared exactly; an unknown one leaves the calling spell on cooldown for good.
    if (name == "DescentTears") {
        Countdown(descenttearsButton, descentTears, spelcastDuration).Forget();
    } else if (name == "MindBlow") {
        Countdown(mindblowButton, mindBlow, spelcastDuration).Forget();
    } else if (name == "BasicShot") {
        // The empty handle stands for "no button": Countdown then has nothing to wait for and
        // clears the flag before this call returns.
        Countdown({}, basicshot, spelcastDuration).Forget();
    } else if (name == "HopeFall") {
        Countdown(hopefallButton, hopefall, spelcastDuration).Forget();
    }
}

// Static and taking its handles by value: the coroutine outlives the call that started it, so it
// must hold its own copies rather than refer to the caller's temporaries.
engine::Task<> SpellCaster::Countdown(engine::Handle<SpellButton> button, SpellHandle spell, float duration) {
    // The basic shot has no button and is ready at once. An error here (a missing button or spell) ends
    // the countdown in the error log and leaves the spell cooling down.
    if (!button.IsEmpty()) {
        co_await button.Checked().SpellCasted(duration);
    }
    spell.Checked().isCooldown = false;
}

// ---- aiming

void SpellCaster::Update() {
    const engine::InputSystem& input = engine::InputSystem::Current();
    const int touches = input.TouchCount();
    // The touch count is tested first, so isAim is looked up only on frames with a finger down.
    if (touches == 0 || !RequireField(isAim, *this, "isAim").value) {
        return;
    }
    // With several fingers down the second one aims; the first is usually on the joystick.
    Aim(input.GetTouch(touches == 1 ? 0 : 1));
}

// Began and other phases change nothing here. The range is measured in three dimensions from the
// caster, so a difference in height uses up part of it.
void SpellCaster::Aim(const engine::Touch& touch) {
    Core::Player::Spell::AOE& spell = RequireField(descentTears, *this, "descentTears");
    const glm::vec3 casterPosition = GetTransform().GetPosition();
    if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) {
        const engine::Ray ray =
            RequireField(mainCamera, *this, "mainCamera").ScreenPointToRay(glm::vec3(touch.position, 0.0f));
        if (!aimoutofRange) {
            const bool struck = engine::PhysicsSystem::Current().Raycast(
                ray, hit, std::numeric_limits<float>::infinity(), groundLayer);
            // A hit at or beyond the range is dropped, leaving the target and the indicator at the
            // last accepted point.
            if (struck && glm::distance(hit.point, casterPosition) < spell.attackRange) {
                spellcastLocation = glm::vec3(hit.point.x, 0.0f, hit.point.z);
                PlaceIndicator(spellcastLocation);
            }
        }
        const glm::vec3 indicator =
            RequireField(strikeIndicator, *this, "strikeIndicator").GetTransform().GetPosition();
        // The indicator can fall out of range when the caster walks away from it. With range 10,
        // an indicator at (8, 0, 0) and the caster now at (-4, 0, 0), the distance is 12; a hit at
        // (9, 0, 0) then gives the direction (1, 0, 0) and moves the target to (6, 0, 0).
        if (glm::distance(indicator, casterPosition) > spell.attackRange) {
            aimoutofRange = true;
            MaximizeAimLocation(hit.point);
        } else if (aimoutofRange) {
            MaximizeAimLocation(hit.point);
        }
    }
    if (touch.phase == engine::TouchPhase::Ended) {
        // Written before the call, so that whatever the call reads from the spell is this touch's
        // target. A touch that ends without having moved or rested passes on the location kept
        // from before.
        spell.areaLocation = spellcastLocation;
        spell.Call(RequireField(fsm, *this, "fsm"));
    }
}

// Puts the target at full range towards the hit, even when the hit is nearer. With the caster at
// (0, 3, 0), a hit at (4, 0, 0) and range 10, the direction is (0.8, -0.6, 0), the target (8, -3,
// 0) and the indicator (8, 0, 0).
void SpellCaster::MaximizeAimLocation(glm::vec3 hitpoint) {
    const float range = RequireField(descentTears, *this, "descentTears").attackRange;
    const glm::vec3 casterPosition = GetTransform().GetPosition();
    glm::vec3 direction = hitpoint - casterPosition;
    const float length = glm::length(direction);
    // A hit on the caster's own position has no direction; zero avoids the division and makes the
    // target the caster's position.
    direction = length > 0.00001f ? direction / length : glm::vec3(0.0f);
    // The point keeps the height of the caster plus the direction's; only the indicator sits on the ground.
    spellcastLocation = casterPosition + direction * range;
    PlaceIndicator(glm::vec3(spellcastLocation.x, 0.0f, spellcastLocation.z));
    // Lets the next moved or stationary frame cast a ray again.
    aimoutofRange = false;
}

void SpellCaster::PlaceIndicator(glm::vec3 position) {
    RequireField(strikeIndicator, *this, "strikeIndicator").GetTransform().SetPosition(position);
}

// Moves only the indicator; spellcastLocation keeps the last aimed point.
void SpellCaster::ResetAim() {
    PlaceIndicator(GetTransform().GetPosition());
}

// ---- release points

void SpellCaster::Release(const engine::Handle<CORE::General::ObjectPool>& pool,
                          const engine::Handle<engine::Transform>& root) {
    pool.Checked().Release(root.Checked());
}

// The sound follows the release, so an error from an unset pool or root leaves it unplayed. The
// staff and both-hands variants draw on the same pool without a sound.
void SpellCaster::CastIceShotLeftHand() {
    Release(iceshotPool, lefthandRoot);
    AudioManager::Instance().PlaySfx(AudioType::Fireball);
}

void SpellCaster::CastIceShotRightHand() {
    Release(iceshotPool, righthandRoot);
    AudioManager::Instance().PlaySfx(AudioType::Fireball);
}

void SpellCaster::CastHopeStrikeProjectile() {
    Release(iceshotPool, staffRoot);
}

void SpellCaster::CastIceShotBothHand() {
    Release(iceshotPool, middleRoot);
}

void SpellCaster::CastBasicShot() {
    Release(basicshotPool, lefthandRoot);
}

void SpellCaster::Reflect(engine::TypeBuilder<SpellCaster>& type) {
    type.Field("spells", &SpellCaster::spells)
        .Field("isAim", &SpellCaster::isAim)
        .Field("descentTears", &SpellCaster::descentTears)
        .Field("hopefall", &SpellCaster::hopefall)
        .Field("mindBlow", &SpellCaster::mindBlow)
        .Field("basicshot", &SpellCaster::basicshot)
        .Field("mindblowButton", &SpellCaster::mindblowButton)
        .Field("descenttearsButton", &SpellCaster::descenttearsButton)
        .Field("hopefallButton", &SpellCaster::hopefallButton)
        .Field("mainCamera", &SpellCaster::mainCamera)
        .Field("groundLayer", &SpellCaster::groundLayer)
        .Field("iceshotPool", &SpellCaster::iceshotPool)
        .Field("basicshotPool", &SpellCaster::basicshotPool)
        .Field("righthandRoot", &SpellCaster::righthandRoot)
        .Field("lefthandRoot", &SpellCaster::lefthandRoot)
        .Field("middleRoot", &SpellCaster::middleRoot)
        .Field("staffRoot", &SpellCaster::staffRoot)
        .Field("aimoutofRange", &SpellCaster::aimoutofRange)
        .Operation("UpdateSpells", &SpellCaster::UpdateSpells)
        .Operation("ResetAim", &SpellCaster::ResetAim)
        .Operation("CastIceShotLeftHand", &SpellCaster::CastIceShotLeftHand)
        .Operation("CastIceShotRightHand", &SpellCaster::CastIceShotRightHand)
        .Operation("CastHopeStrikeProjectile", &SpellCaster::CastHopeStrikeProjectile)
        .Operation("CastIceShotBothHand", &SpellCaster::CastIceShotBothHand)
        .Operation("CastBasicShot", &SpellCaster::CastBasicShot);
}
