#pragma once
// Marks its object's geometry as part of the navigation mesh: a box, an upward-facing rectangle or a triangle
// list in the object's space. Walkable geometry gives floor where it is flat enough and open enough; the rest
// only blocks.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

template <typename T>
class TypeBuilder;

enum class NavShape : int32_t {
    Box = 0,   // size around the centre
    Plane = 1, // size.x by size.z around the centre, facing the object's up
    Mesh = 2,  // vertices and three indices per triangle, each wound so that (b - a) x (c - a) points out
};
constexpr EnumRange<NavShape> EnumRangeOf(NavShape) {
    return {NavShape::Box, NavShape::Mesh};
}

class NavigationStatic final : public Component {
public:
    NavShape Shape() const { return shape_; }
    glm::vec3 Center() const { return center_; }
    glm::vec3 Size() const { return size_; }
    bool Walkable() const { return walkable_; }
    void SetBox(const glm::vec3& center, const glm::vec3& size);
    void SetPlane(const glm::vec3& center, const glm::vec3& size);
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> indices);
    void SetWalkable(bool walkable) { walkable_ = walkable; }

    // Appends the geometry in world space: three floats per vertex, three vertex numbers per triangle. An
    // ArgumentError naming the object and field for data it cannot use.
    void AppendTriangles(std::vector<float>& vertices, std::vector<int>& triangles) const;

    // Makes sure the navigation system exists once a scene with such objects has loaded, so that its mesh is
    // built by the first frame at the latest.
    void Awake() override;

    static void Reflect(TypeBuilder<NavigationStatic>& type);
    // A known shape, a finite centre and size not below 0, and for a mesh whole triangles of finite vertices;
    // SettingError names the first setting that is not.
    static void CheckSettings(const NavigationStatic& marker);

private:
    // Limits in brackets, refused by the data check and at the mesh build with a SettingError naming the
    // field.
    NavShape shape_ = NavShape::Box;  // [Box, Plane or Mesh]
    glm::vec3 center_{0.0f};          // [finite]
    glm::vec3 size_{1.0f};            // [finite, >= 0 on each axis]
    std::vector<glm::vec3> vertices_; // [finite]
    std::vector<int32_t> indices_;    // [three a triangle, each 0 .. vertex count - 1]
    bool walkable_ = true;
};

} // namespace engine
