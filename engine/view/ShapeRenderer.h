#pragma once
// A stand-in mesh: a box, sphere, capsule or plane of one colour, drawn lit at its object's pose. Sizes are
// in the object's own space: the box's size, the sphere's and capsule's radius, the capsule's height along
// its local Y, and the plane's size on X and Z (it faces +Y). A shape that casts a shadow gets a soft dark
// disc on the ground under its lowest point, so that a character reads as standing on the floor.
#include "engine/core/Bounds.h" // one box type for colliders and meshes alike
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/view/ViewSystem.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

template <typename T>
class TypeBuilder;

enum class ShapeKind : int32_t { Box = 0, Sphere = 1, Capsule = 2, Plane = 3 };
constexpr EnumRange<ShapeKind> EnumRangeOf(ShapeKind) {
    return {ShapeKind::Box, ShapeKind::Plane};
}

class ShapeRenderer : public Component {
public:
    static void Reflect(TypeBuilder<ShapeRenderer>& type);

    ShapeRenderer() = default;

    ShapeKind shape = ShapeKind::Box;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    bool castShadow = false;

    // The half-size of the shape's own box, around `center`.
    glm::vec3 LocalExtents() const;
    // The world-space box around the shape at its object's current pose.
    Bounds GetBounds() const;
    // The same under a given object-to-world matrix (the renderer has it already).
    Bounds BoundsIn(const glm::mat4& objectToWorld) const;
    // From the drawn unit mesh (a unit cube, a sphere of radius 1, a unit plane) to the object's space.
    glm::mat4 ShapeMatrix() const;
    // Half the length of the capsule's straight middle, in units of its radius, by which the unit mesh's
    // two halves are pulled apart; 0 for other shapes.
    float CapsuleStretch() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ViewListing<ShapeRenderer> listing_;
};

} // namespace engine
