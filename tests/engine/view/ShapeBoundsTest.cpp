// World-space bounds of shape stand-ins: what homing projectiles aim at.
#include "ExpectNear.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/view/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks the world-space box that GetBounds reports for shape renderers. The first test moves,
// turns and scales a skinned body, and the second places each shape under a scaled parent. No
// frame is stepped in between, so the bounds must follow the transform at the moment of the call.
TEST(ShapeBoundsTest, SkinnedBodyCentreFollowsItsObject) {
    Runtime runtime;
    SceneObject& body = runtime.CreateObject("Body");
    const SkinnedMeshRenderer& mesh = body.AddComponent<SkinnedMeshRenderer>();
    body.GetTransform().SetPosition({3.0f, 0.0f, -2.0f});
    ExpectNear(mesh.GetBounds().center, {3.0f, 0.9f, -2.0f});
    ExpectNear(mesh.GetBounds().extents, {0.3f, 0.9f, 0.3f});

    // Lying on its side, twice as large: the box turns with it.
    body.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    body.GetTransform().SetLocalScale(glm::vec3(2.0f));
    // The body's centre is 0.9 above its feet. Doubled, that is 1.8, and a quarter turn about z
    // swings up to -x.
    ExpectNear(mesh.GetBounds().center, {3.0f - 1.8f, 0.0f, -2.0f});
    // The half height 0.9 * 2 = 1.8 now lies along x, and the half width 0.3 * 2 = 0.6 along y.
    ExpectNear(mesh.GetBounds().extents, {1.8f, 0.6f, 0.6f});
}

TEST(ShapeBoundsTest, ExtentsOfEveryShape) {
    struct Case {
        ShapeKind shape;
        // Half sizes after the parent's scale. The box has 4 / 2 * 2 = 4 in y, and the capsule 3 /
        // 2 * 2 = 3, so its height includes the caps. The plane ignores size.y and stays flat.
        glm::vec3 extents;
    };
    // size (2, 4, 6), radius 0.5, height 3 for all; the parent is scaled by (1, 2, 1).
    const Case cases[] = {
        {ShapeKind::Box, {1.0f, 4.0f, 3.0f}},
        {ShapeKind::Sphere, {0.5f, 1.0f, 0.5f}},
        {ShapeKind::Capsule, {0.5f, 3.0f, 0.5f}},
        {ShapeKind::Plane, {1.0f, 0.0f, 3.0f}},
    };
    Runtime runtime;
    SceneObject& parent = runtime.CreateObject("Parent");
    parent.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
    for (const Case& c : cases) {
        ShapeRenderer& shape =
            runtime.CreateObject("Shape", &parent.GetTransform()).AddComponent<ShapeRenderer>();
        shape.shape = c.shape;
        shape.size = {2.0f, 4.0f, 6.0f};
        shape.radius = 0.5f;
        shape.height = 3.0f;
        shape.center = {0.0f, 1.0f, 0.0f};
        SCOPED_TRACE(static_cast<int>(c.shape));
        ExpectNear(shape.GetBounds().extents, c.extents);
        // The local centre is scaled too: 1 * 2 = 2 in y.
        ExpectNear(shape.GetBounds().center, {0.0f, 2.0f, 0.0f});
    }
}

} // namespace
} // namespace engine
