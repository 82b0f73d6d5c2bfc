/*
 * Shares Bullet collision shapes between colliders of equal form. A shape's kind and dimensions
 * make a key; Acquire builds the shape on first use and counts its users, and Release frees it
 * with the last one. Each Acquire therefore needs one Release with the same dimensions.
 */
#include "engine/physics/ShapeLibrary.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>

namespace engine::detail {

ShapeLibrary::Key ShapeLibrary::KeyOf(const ColliderShape& shape) {
    // Slots a kind does not use stay zero, so a leftover radius on a box cannot split equal boxes
    // into two entries. The kind in front keeps a sphere apart from a capsule with the same
    // numbers.
    Key key{static_cast<float>(shape.kind), 0, 0, 0, 0, 0, 0};
    switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
        key[1] = shape.radius;
        break;
    case ColliderShape::Kind::Capsule:
        key[1] = shape.radius;
        key[2] = shape.halfLength;
        key[3] = static_cast<float>(shape.axis);
        break;
    case ColliderShape::Kind::Box:
        key[4] = shape.halfExtents.x;
        key[5] = shape.halfExtents.y;
        key[6] = shape.halfExtents.z;
        break;
    case ColliderShape::Kind::Mesh:
        break;
    }
    return key;
}

bool ShapeLibrary::Same(const ColliderShape& a, const ColliderShape& b) {
    // Meshes are ruled out because their key holds the kind alone, which would make any two of
    // them look equal.
    return a.kind == b.kind && a.kind != ColliderShape::Kind::Mesh && KeyOf(a) == KeyOf(b);
}

std::unique_ptr<btCollisionShape> ShapeLibrary::Build(const ColliderShape& shape) {
    switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(shape.radius);
    case ColliderShape::Kind::Capsule: {
        // Bullet's capsule height runs between the centres of the two caps, without the radii:
        // half length 0.5 and radius 0.5 give height 1 and a total length of 2.
        const float height = 2.0f * shape.halfLength;
        if (shape.axis == 0) {
            return std::make_unique<btCapsuleShapeX>(shape.radius, height);
        }
        if (shape.axis == 2) {
            return std::make_unique<btCapsuleShapeZ>(shape.radius, height);
        }
        return std::make_unique<btCapsuleShape>(shape.radius, height);
    }
    case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(
            btVector3(shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z));
        // The margin lies inside the box; a thin box gets a thinner one.
        const float thinnest = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
        // With half extents (1, 0.02, 1) the margin is at most 0.02, so it cannot exceed the half
        // thickness.
        box->setMargin(std::min(box->getMargin(), thinnest));
        return box;
    }
    case ColliderShape::Kind::Mesh:
        break;
    }
    return nullptr;
}

btCollisionShape& ShapeLibrary::Acquire(const ColliderShape& shape) {
    Entry& entry = shapes_[KeyOf(shape)];
    if (entry.shape == nullptr) {
        entry.shape = Build(shape);
    }
    ++entry.users;
    return *entry.shape;
}

void ShapeLibrary::Release(const ColliderShape& shape) {
    const auto found = shapes_.find(KeyOf(shape));
    // Erasing the entry destroys the shape, so no collision object may still refer to it. An
    // unknown key is ignored.
    if (found != shapes_.end() && --found->second.users == 0) {
        shapes_.erase(found);
    }
}

} // namespace engine::detail
