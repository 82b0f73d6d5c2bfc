#include "engine/view/ImpulseSource.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/view/ViewSystem.h"

#include <cmath>

namespace engine {

void ImpulseSource::Reflect(TypeBuilder<ImpulseSource>& type) {
    type.Field("defaultVelocity", &ImpulseSource::defaultVelocity)
        .Field("frequency", &ImpulseSource::frequency)
        .Field("duration", &ImpulseSource::duration)
        .Operation("GenerateImpulse", &ImpulseSource::GenerateImpulse);
}

void ImpulseSource::GenerateImpulse() {
    auto require = [this](bool finite, const char* field) {
        if (!finite) {
            throw ArgumentError("ImpulseSource on \"" + GetObject().GetName() + "\": " + field +
                                " is not finite");
        }
    };
    require(std::isfinite(defaultVelocity.x) && std::isfinite(defaultVelocity.y) &&
                std::isfinite(defaultVelocity.z),
            "defaultVelocity");
    require(std::isfinite(frequency), "frequency");
    require(std::isfinite(duration), "duration");
    if (duration <= 0.0f) {
        return;
    }
    GetObject().GetRuntime().GetSystem<ViewSystem>().AddImpulse(defaultVelocity, frequency, duration);
}

} // namespace engine
