#include "src/core/HitEffectPool.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/cloning/Instantiate.h"

#include <algorithm>

namespace CORE::General {

namespace {

// A copy can stand in for a fresh clone only when all that the template's end does is remove it: one
// active object holding nothing but the effect, destroyed when it has played. Then switching the copy off
// at its end looks the same, and switching it on again is all a clone's making would run. Any other
// template is cloned for every hit, as it always was.
bool Reusable(const engine::ParticleEffect& effect) {
    const engine::SceneObject& object = effect.GetObject();
    return effect.stopAction == engine::ParticleStopAction::Destroy && object.ActiveSelf() &&
           object.GetTransform().ChildCount() == 0 && object.Components().size() == 2;
}

// Switched off by its own end and done playing (a copy switched off with its bone point while playing has
// not ended: it plays out when the bone point comes back, as a clone would).
bool Resting(const engine::ParticleEffect& copy) {
    return !copy.GetObject().ActiveSelf() && !copy.IsPlaying();
}

} // namespace

HitEffectPool::HitEffectPool(engine::Runtime&) {}

HitEffectPool& HitEffectPool::Of(engine::Runtime& runtime) {
    return runtime.GetSystem<HitEffectPool>();
}

engine::ParticleEffect& HitEffectPool::Take(const engine::ParticleEffect& effect, engine::Transform& parent) {
    if (!Reusable(effect)) {
        return engine::Instantiate(effect, &parent);
    }
    Copies& copies = CopiesFor(effect);
    if (engine::ParticleEffect* resting = TakeResting(copies, parent)) {
        PlaceLikeAClone(*resting, effect, parent);
        return *resting;
    }
    engine::ParticleEffect& made = engine::Instantiate(effect, &parent);
    made.stopAction = engine::ParticleStopAction::Deactivate;
    copies.made.emplace_back(&made);
    return made;
}

void HitEffectPool::MakeRoomUnder(engine::Transform& bonePoint) {
    // A spark lasts about half a second: three blows in that time on one body are a heavy beating.
    constexpr size_t kEffectsAtOnce = 3;
    bonePoint.ReserveChildren(bonePoint.ChildCount() + kEffectsAtOnce);
}

size_t HitEffectPool::CopiesOf(const engine::ParticleEffect& effect) const {
    const auto found = std::find_if(pools.begin(), pools.end(), [&](const Copies& copies) {
        return copies.templateId == effect.GetInstanceID();
    });
    if (found == pools.end()) {
        return 0;
    }
    return static_cast<size_t>(std::count_if(found->made.begin(), found->made.end(),
                                             [](const auto& copy) { return copy.IsAlive(); }));
}

HitEffectPool::Copies& HitEffectPool::CopiesFor(const engine::ParticleEffect& effect) {
    for (Copies& copies : pools) {
        if (copies.templateId == effect.GetInstanceID()) {
            return copies;
        }
    }
    pools.push_back({effect.GetInstanceID(), {}});
    return pools.back();
}

// A resting copy, one already under `parent` first (it need not move); copies destroyed with their bone
// point (a scene unloaded) are dropped on the way.
engine::ParticleEffect* HitEffectPool::TakeResting(Copies& copies, const engine::Transform& parent) {
    engine::ParticleEffect* elsewhere = nullptr;
    for (size_t i = 0; i < copies.made.size();) {
        engine::ParticleEffect* copy = copies.made[i].Get();
        if (copy == nullptr) {
            copies.made.erase(copies.made.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (Resting(*copy)) {
            if (copy->GetTransform().GetParent() == &parent) {
                return copy;
            }
            elsewhere = elsewhere != nullptr ? elsewhere : copy;
        }
        ++i;
    }
    return elsewhere;
}

// Under the new parent with the template's local pose, then switched on: its enable step runs inside this
// call, as a clone's does.
void HitEffectPool::PlaceLikeAClone(engine::ParticleEffect& copy, const engine::ParticleEffect& effect,
                                    engine::Transform& parent) {
    engine::Transform& placed = copy.GetTransform();
    const engine::Transform& pose = effect.GetTransform();
    placed.SetParent(&parent, false);
    placed.SetLocalPosition(pose.GetLocalPosition());
    placed.SetLocalRotation(pose.GetLocalRotation());
    placed.SetLocalScale(pose.GetLocalScale());
    copy.GetObject().SetActive(true);
}

} // namespace CORE::General
