/*
 * Runs a particle effect through three phases: idle, emitting, and fading until the last particle
 * has died. Play, Stop and Clear walk the whole tree below the effect's object, while Update
 * advances this effect's own clock alone. Clear and the end of a fade both go through Finish,
 * which applies the stop action.
 */
#include "engine/fx/ParticleEffect.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Settings come from data: anything negative or undefined counts as nothing.
float Seconds(float value) {
    // The finite test is needed because std::max(NaN, 0.0f) gives back the NaN.
    return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}
} // namespace

namespace {

// Each effect of the node, then the children's trees from the last child to the first. Effects are played
// on every hit, so the walk keeps no list of its own.
template <typename Step>
void ForEachEffect(const Transform& node, Step& step) {
    const SceneObject& object = node.GetObject();
    for (size_t i = 0; i < object.Components().size(); ++i) {
        if (auto* effect = dynamic_cast<ParticleEffect*>(object.Components()[i].get())) {
            step(*effect);
        }
    }
    // Tests before it decrements, so three children give 2, 1, 0 and none skips the loop without
    // the unsigned index wrapping.
    for (size_t i = node.ChildCount(); i-- > 0;) {
        ForEachEffect(*node.GetChild(i), step);
    }
}

} // namespace

template <typename Step>
void ParticleEffect::ForTree(Step step) {
    ForEachEffect(GetTransform(), step);
}

void ParticleEffect::Play() {
    ForTree([](ParticleEffect& effect) { effect.PlaySelf(); });
}

void ParticleEffect::Stop() {
    ForTree([](ParticleEffect& effect) { effect.StopSelf(); });
}

void ParticleEffect::Clear() {
    ForTree([](ParticleEffect& effect) {
        if (effect.IsPlaying()) {
            effect.Finish();
        }
    });
}

void ParticleEffect::PlaySelf() {
    if (phase_ == Phase::Emitting) {
        return;
    }
    // A fading effect gets here too and emits again; its old fadeEnd_ is not read until the next
    // fade sets it.
    phase_ = Phase::Emitting;
    time_ = 0.0f;
    ++starts_;
}

void ParticleEffect::StopSelf() {
    if (phase_ == Phase::Emitting) {
        phase_ = Phase::Fading;
        // Counted from the moment of the stop: stopped at 0.4 s with a lifetime of 1 s, it ends at
        // 1.4 s.
        fadeEnd_ = time_ + Seconds(startLifetime);
    }
}

void ParticleEffect::Finish() {
    // Set before the action, so the effect already counts as finished while its object is switched
    // off or destroyed.
    phase_ = Phase::Idle;
    switch (stopAction) {
    case ParticleStopAction::None:
        return;
    case ParticleStopAction::Deactivate:
        GetObject().SetActive(false);
        return;
    case ParticleStopAction::Destroy:
        GetObject().GetRuntime().Destroy(GetObject());
        return;
    }
}

glm::vec3 ParticleEffect::Scale() const {
    return GetTransform().GetLossyScale();
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) {
        PlaySelf();
    }
}

void ParticleEffect::OnDisable() {
    // Bypasses Finish, so disabling a playing effect runs no stop action. If the phase stayed
    // Emitting, PlaySelf would return early on the next enable.
    phase_ = Phase::Idle;
}

void ParticleEffect::Update() {
    if (phase_ == Phase::Idle) {
        return;
    }
    time_ += GetObject().GetRuntime().DeltaTime();
    if (phase_ == Phase::Emitting && !looping && time_ >= Seconds(duration)) {
        phase_ = Phase::Fading;
        // Counted from the duration, not from time_, so a late frame adds nothing: with duration
        // and lifetime 1, a frame at 1.3 still gives 2.0.
        fadeEnd_ = Seconds(duration) + Seconds(startLifetime);
    }
    // Not an else: after a long frame or with a lifetime of 0, emission and fade end in the same
    // update.
    if (phase_ == Phase::Fading && time_ >= fadeEnd_) {
        Finish();
    }
}

void ParticleEffect::Reflect(TypeBuilder<ParticleEffect>& type) {
    type.Field("duration", &ParticleEffect::duration)
        .Field("looping", &ParticleEffect::looping)
        .Field("startLifetime", &ParticleEffect::startLifetime)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("stopAction", &ParticleEffect::stopAction)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("startSize", &ParticleEffect::startSize)
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop)
        .Operation("Clear", &ParticleEffect::Clear);
}

} // namespace engine
