#pragma once
// Fires camera impulses: a short shake of every follow camera, along `defaultVelocity` (its length is how
// far the camera is thrown, in world units) and across it, at `frequency` oscillations a second, dying
// away to rest over `duration` seconds of game time.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

template <typename T>
class TypeBuilder;

class ImpulseSource final : public Component {
public:
    static void Reflect(TypeBuilder<ImpulseSource>& type);
    // Velocity, frequency and duration finite; SettingError names the first that is not.
    static void CheckSettings(const ImpulseSource& source);

    glm::vec3 defaultVelocity{0.0f, -0.25f, 0.0f}; // [Limit: finite]
    float frequency = 12.0f;                       // [Limit: finite]
    float duration = 0.3f;                         // [Limit: finite; <= 0 shakes nothing]

    // Fires the default impulse. Settings that are not finite are an error naming the field; a duration
    // of zero or less shakes nothing.
    void GenerateImpulse();
};

} // namespace engine
