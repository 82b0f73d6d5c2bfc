/*
 * Wraps the base spell's cast in a movement lock. Invoke takes the lock and turns the player
 * before the base timeline starts; both endings, failed and complete, let go of it through
 * ReleaseMovementLock.
 */
#include "src/combat/MindBlow.h"

#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerFsm.h"

namespace Core::Player::Spell {

void MindBlow::Initialize(PlayerFsm& fsm) {
    Spell::Initialize(fsm);
    const PlayerAnimHandler& handler = fsm.animHandler.Checked();
    animationData.HashKey = handler.MindBlowHash;
    attackspeedAnimationHash = handler.mindblowattackSpeedHash;
}

engine::Task<> MindBlow::Invoke(PlayerFsm& fsm) {
    // Set before the target is checked, so a cast that throws for want of a target already holds
    // the lock, which OnFailed releases.
    Require(ismovementLocked, "ismovementLocked").value = true;
    // A full look-at: the player pitches toward a target standing higher or lower.
    fsm.GetTransform().LookAt(fsm.CurrentTarget.Checked().GetTransform().GetPosition());
    co_await Spell::Invoke(fsm);
}

engine::Task<> MindBlow::OnFailed(PlayerFsm& fsm) {
    engine::Task<> failed = Spell::OnFailed(fsm);
    ReleaseMovementLock(ismovementLocked, fsm);
    return failed;
}

engine::Task<> MindBlow::OnComplete(PlayerFsm& fsm) {
    // The base task is returned without being awaited, so the lock is released within this call,
    // not when that task ends.
    engine::Task<> completed = Spell::OnComplete(fsm);
    ReleaseMovementLock(ismovementLocked, fsm);
    return completed;
}

void MindBlow::Reflect(engine::TypeBuilder<MindBlow>& type) {
    type.Field("ismovementLocked", &MindBlow::ismovementLocked)
        .Menu("MindBlow", "CORE/Player/Spell/MindBlow", 1);
}

} // namespace Core::Player::Spell
