/*
 * Applies a hit to the Monster on the same object: GetHit settles anger, then damage, then the
 * effect. ApplyTakenDamage called alone changes health and leaves anger as it is.
 */
#include "src/monsters/MonsterEventHandler.h"

#include "engine/core/SceneObject.h"
#include "src/combat/IHitInfo.h"
#include "src/core/HitEffectPool.h"
#include "src/monsters/Monster.h"

namespace Core::AI::BASE {

void MonsterEventHandler::Awake() {
    monster = GetComponent<Monster>();
    if (monster.IsAlive() && monster->bonePoint.IsAlive()) {
        CORE::General::HitEffectPool::MakeRoomUnder(*monster->bonePoint);
    }
}

engine::Task<> MonsterEventHandler::GetHit(IHitInfo& hitInfo) {
    Monster& struck = *monster;
    // A hit can only add anger: an angry monster struck far from home stays angry.
    struck.isAnger = struck.isAnger || struck.IsInBase();
    ApplyTakenDamage(hitInfo.damageInfo.Amount);
    engine::ParticleEffect& effect = CORE::General::HitEffectPool::Of(GetObject().GetRuntime())
                                         .Take(*hitInfo.onhitFx, *struck.transformCenter.BonePoint);
    effect.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    effect.Play();
    return engine::Task<>::Completed();
}

void MonsterEventHandler::ApplyTakenDamage(int32_t damageAmount) {
    Monster& struck = *monster;
    struck.currenthealth = struck.currenthealth - static_cast<float>(damageAmount);
    // Recomputed at each call: health 10 less 10 gives 0, dead; less 9 leaves 1, alive.
    struck.isDead = struck.currenthealth <= 0.0f;
    struck.UpdateHealthBar();
}

} // namespace Core::AI::BASE
