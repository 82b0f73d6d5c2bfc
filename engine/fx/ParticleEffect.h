#pragma once
// A particle effect: it emits for its duration (or until stopped, when looping), and has finished once its
// last particles have lived out their lifetime after that; then its stop action switches its object off or
// destroys it. It follows its transform, scale included; the view draws it from the settings below.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

enum class ParticleStopAction : int32_t { None = 0, Deactivate = 1, Destroy = 2 };
constexpr EnumRange<ParticleStopAction> EnumRangeOf(ParticleStopAction) {
    return {ParticleStopAction::None, ParticleStopAction::Destroy};
}

class ParticleEffect : public Component {
public:
    float duration = 1.0f; // seconds of emission per play. [Limit: finite, >= 0; otherwise 0]
    bool looping = false;
    // Seconds each particle lives, so the effect outlasts its emission by this. [Limit: finite, >= 0;
    // otherwise 0]
    float startLifetime = 1.0f;
    bool playOnAwake = true; // plays whenever it becomes active and enabled
    ParticleStopAction stopAction = ParticleStopAction::None;
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f; // [Limit: >= 0; a negative one is 0, one not finite is 1]

    // Plays this effect and every effect below it. An effect that is emitting goes on; one that has stopped
    // starts again from its beginning.
    void Play();
    // Stops emitting, here and below; the effect finishes when its last particles have died.
    void Stop();
    // Finishes at once, here and below: particles gone, the stop action of a playing effect applied.
    void Clear();

    // From Play until the effect has finished.
    bool IsPlaying() const { return phase_ != Phase::Idle; }
    bool IsEmitting() const { return phase_ == Phase::Emitting; }
    // Seconds of game time since the effect last started.
    float Time() const { return time_; }
    // How many times the effect has started, so that an effect played again (a pooled one) can look new.
    uint32_t Starts() const { return starts_; }
    glm::vec3 Scale() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(TypeBuilder<ParticleEffect>& type);

private:
    enum class Phase { Idle, Emitting, Fading };
    template <typename Step>
    void ForTree(Step step);
    void PlaySelf();
    void StopSelf();
    void Finish();

    Phase phase_ = Phase::Idle;
    float time_ = 0.0f;
    float fadeEnd_ = 0.0f; // the time at which the last particle dies
    uint32_t starts_ = 0;
};

} // namespace engine
