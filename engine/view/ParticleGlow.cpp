#include "engine/view/ParticleGlow.h"

#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/view/ShapePass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kSparksPerSecond = 16.0f;
constexpr float kLongestLifetime = 4.0f; // at most 64 sparks (128 balls) alive per effect
constexpr float kTau = 6.28318530717958647692f;

uint64_t Mix(uint64_t value) {
    value += 0x9e3779b97f4a7c15ull;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
    return value ^ (value >> 31);
}

float Unit(uint64_t bits) {
    return static_cast<float>(bits >> 40) / static_cast<float>(1u << 24);
}

float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

void AddParticleGlows(const ParticleEffect& effect, ShapePass& pass) {
    if (!effect.IsPlaying()) {
        return;
    }
    const float lifetime = std::clamp(Finite(effect.startLifetime, 0.0f), 0.0f, kLongestLifetime);
    const float duration = std::max(Finite(effect.duration, 0.0f), 0.0f);
    const float now = effect.Time();
    if (!(lifetime > 0.0f) || !std::isfinite(now)) {
        return;
    }
    // Sparks are born while the effect emits: through its duration, or for as long as it loops.
    float lastBirth = now;
    if (!effect.looping) {
        lastBirth = std::min(lastBirth, duration);
    } else if (!effect.IsEmitting()) {
        return; // a stopped loop's last sparks are not kept track of
    }
    const glm::vec3 scale = glm::abs(effect.Scale());
    const float size = std::max(Finite(effect.startSize, 1.0f), 0.0f) * std::max({scale.x, scale.y, scale.z});
    const glm::vec3 origin = effect.GetTransform().GetPosition();
    // Each start of each effect scatters its sparks its own way, and the same way in every frame of it.
    const uint64_t id =
        Mix((static_cast<uint64_t>(static_cast<uint32_t>(effect.GetInstanceID())) << 32) | effect.Starts()) &
        ~uint64_t{0xffffffff};
    const auto first = static_cast<int64_t>(std::ceil((now - lifetime) * kSparksPerSecond));
    const auto last = static_cast<int64_t>(std::floor(lastBirth * kSparksPerSecond));
    for (int64_t spark = std::max<int64_t>(first, 0); spark <= last; ++spark) {
        const float age = now - static_cast<float>(spark) / kSparksPerSecond;
        if (age < 0.0f || age >= lifetime) {
            continue;
        }
        const uint64_t bits = Mix(id | static_cast<uint32_t>(spark));
        const float azimuth = Unit(bits) * kTau;
        const float rise = 0.2f + 0.8f * Unit(Mix(bits));
        const float speed = (0.6f + 0.8f * Unit(Mix(bits + 1))) * size;
        const glm::vec3 direction = glm::normalize(glm::vec3(std::cos(azimuth), rise, std::sin(azimuth)));
        const float left = 1.0f - age / lifetime;
        const glm::vec3 at = origin + direction * (speed * age);
        const float radius = 0.15f * size * (0.4f + 0.6f * left);
        // A bright core in a faint halo.
        glm::vec4 color = effect.startColor;
        color.w *= left;
        pass.AddGlow(at, radius, color);
        color.w *= 0.25f;
        pass.AddGlow(at, radius * 2.5f, color);
    }
}

} // namespace engine
