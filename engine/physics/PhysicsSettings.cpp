/*
 * Translates between layer names, layer numbers and mask bits, and checks the settings' data. A
 * layer's number is its place in the list, so reordering entries changes what existing numbers and
 * masks mean.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Error.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cmath>

namespace engine {

// The third entry has to stay at index 2 to agree with kIgnoreRaycastLayer.
PhysicsSettings::PhysicsSettings() : layers{"Default", "", "Ignore Raycast"} {
    SetName("PhysicsSettings");
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Without this an empty name would match the first unnamed entry, layer 1 by default.
    if (name.empty()) {
        return -1;
    }
    // Entries past the 32nd are ignored, which keeps the shift in GetMask within the mask's 32
    // bits.
    const size_t count = std::min(layers.size(), static_cast<size_t>(kLayerCount));
    for (size_t i = 0; i < count; ++i) {
        if (layers[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& PhysicsSettings::LayerToName(int layer) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string unnamed;
    if (layer < 0 || layer >= kLayerCount) {
        throw ArgumentError("layer " + std::to_string(layer) + " is outside 0..31");
    }
    return static_cast<size_t>(layer) < layers.size() ? layers[static_cast<size_t>(layer)] : unnamed;
}

LayerMask PhysicsSettings::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (const std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            throw ArgumentError("no layer is named '" + std::string(name) + "' in '" + GetName() + "'");
        }
        // Layers 0 and 2 give 1 | 4 = 5; an empty list of names gives 0, which selects no layer.
        mask |= 1u << layer;
    }
    return mask;
}

void PhysicsSettings::Validate() const {
    // A shorter list is fine, since lookups treat the absent entries as unnamed.
    if (layers.size() > static_cast<size_t>(kLayerCount)) {
        throw ArgumentError("'" + GetName() + "': field 'layers' names " + std::to_string(layers.size()) +
                            " layers; there are 32");
    }
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(gravity[i])) {
            throw ArgumentError("'" + GetName() + "': field 'gravity' is not a finite vector");
        }
    }
}

void PhysicsSettings::Reflect(TypeBuilder<PhysicsSettings>& type) {
    type.Field("gravity", &PhysicsSettings::gravity)
        .Field("layers", &PhysicsSettings::layers)
        .NamesLayers("layers")
        .Menu("PhysicsSettings", "Settings/Physics", 0)
        .Validate([](const PhysicsSettings& settings) { settings.Validate(); });
}

} // namespace engine
