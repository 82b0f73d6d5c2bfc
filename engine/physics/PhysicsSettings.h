#pragma once
// The project's physics settings: the world's gravity and the names of the 32 object layers that layer masks
// select. One asset serves the whole run; the physics system falls back to these defaults until given one.
#include "engine/core/LayerMask.h"
#include "engine/data/reflection/DataAsset.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <typename T>
class TypeBuilder;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;
// What a ray cast selects when its caller names no layers: every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

class PhysicsSettings final : public DataAsset {
public:
    PhysicsSettings();

    // Limits in brackets, refused by Validate with an error naming the asset and the field.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; // [finite]
    // Entry n names layer n; missing and empty entries are unnamed layers.
    std::vector<std::string> layers; // [at most 32 entries]

    // The first layer of that name, or -1.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed layer; an ArgumentError for a number outside 0..31.
    const std::string& LayerToName(int layer) const;
    // The layers of those names; an ArgumentError names the first that no layer has.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;
    // An ArgumentError naming the asset and the field when the data cannot be used.
    void Validate() const;

    static void Reflect(TypeBuilder<PhysicsSettings>& type);
};

} // namespace engine
