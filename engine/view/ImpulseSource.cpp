/*
 * Hands its three settings to the runtime's ViewSystem as one impulse. The check that is
 * registered for reflection runs again on every fire, since the fields are public and code can
 * change them in between.
 */
#include "engine/view/ImpulseSource.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/view/ViewSystem.h"

#include <cmath>

namespace engine {

void ImpulseSource::Reflect(TypeBuilder<ImpulseSource>& type) {
    type.Field("defaultVelocity", &ImpulseSource::defaultVelocity)
        .Field("frequency", &ImpulseSource::frequency)
        .Field("duration", &ImpulseSource::duration)
        .Operation("GenerateImpulse", &ImpulseSource::GenerateImpulse)
        .Validate(&ImpulseSource::CheckSettings);
}

void ImpulseSource::CheckSettings(const ImpulseSource& source) {
    auto require = [&source](bool finite, const char* field) {
        if (!finite) {
            throw SettingError(SettingOwner("ImpulseSource", source), field, "is not finite");
        }
    };
    const glm::vec3& velocity = source.defaultVelocity;
    require(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z),
            "defaultVelocity");
    require(std::isfinite(source.frequency), "frequency");
    require(std::isfinite(source.duration), "duration");
}

void ImpulseSource::GenerateImpulse() {
    // Comes before the duration test because a NaN duration is not `<= 0` and would get past it.
    // It also means that a non-finite velocity is an error even when the duration is zero.
    CheckSettings(*this);
    if (duration <= 0.0f) {
        return;
    }
    GetObject().GetRuntime().GetSystem<ViewSystem>().AddImpulse(defaultVelocity, frequency, duration);
}

} // namespace engine
