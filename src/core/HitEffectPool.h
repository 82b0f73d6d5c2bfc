#pragma once
// The copies of hit-effect templates that strikes play at the struck body's bone point: one small pool per
// template in each runtime. A copy of a template that removes itself once it has played is switched off
// instead, and a later hit with that template takes it again, so a long fight makes no new objects.
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/fx/ParticleEffect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Runtime;
class Transform;
} // namespace engine

namespace CORE::General {

class HitEffectPool : public engine::EngineSystem {
public:
    engine::SystemOrder Order() const override { return engine::SystemOrder::Game; }
    explicit HitEffectPool(engine::Runtime& runtime);
    static HitEffectPool& Of(engine::Runtime& runtime);

    // What a clone of `effect` under `parent` would be: the template's tree with its local pose and active
    // state, its creation and enable steps run; not played. A resting copy is taken when there is one.
    engine::ParticleEffect& Take(const engine::ParticleEffect& effect, engine::Transform& parent);

    // Room under a body's bone point for the effects of a few blows at once, so that its first blows
    // allocate nothing; the hit handlers call it when they are made.
    static void MakeRoomUnder(engine::Transform& bonePoint);

    // The copies of `effect` that this pool keeps for reuse, resting or playing.
    size_t CopiesOf(const engine::ParticleEffect& effect) const;

private:
    struct Copies {
        int32_t templateId = 0;
        std::vector<engine::Handle<engine::ParticleEffect>> made;
    };

    Copies& CopiesFor(const engine::ParticleEffect& effect);
    static engine::ParticleEffect* TakeResting(Copies& copies, const engine::Transform& parent);
    static void PlaceLikeAClone(engine::ParticleEffect& copy, const engine::ParticleEffect& effect,
                                engine::Transform& parent);

    std::vector<Copies> pools;
};

} // namespace CORE::General
