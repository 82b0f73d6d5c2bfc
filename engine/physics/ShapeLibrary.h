#pragma once
// The simulation shapes of one physics world's primitives: one shape for each size in use, shared by every
// collider of that size (a thousand shots of one spell are one sphere), freed when the last one lets it go.
// Meshes are not shared. Internal to the physics module.
#include "engine/physics/ColliderShape.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <array>
#include <map>
#include <memory>

namespace engine::detail {

class ShapeLibrary {
public:
    // Whether the two make the same simulation shape (where it sits on its object is the pose's business).
    // Never for meshes, whose triangles may change in place.
    static bool Same(const ColliderShape& a, const ColliderShape& b);

    // The shared shape of a sphere, capsule or box; every Acquire is matched by a Release of the same shape.
    btCollisionShape& Acquire(const ColliderShape& shape);
    void Release(const ColliderShape& shape);

private:
    using Key = std::array<float, 7>; // the kind and the sizes that the kind uses
    static Key KeyOf(const ColliderShape& shape);
    static std::unique_ptr<btCollisionShape> Build(const ColliderShape& shape);

    struct Entry {
        std::unique_ptr<btCollisionShape> shape;
        int users = 0;
    };
    std::map<Key, Entry> shapes_;
};

} // namespace engine::detail
