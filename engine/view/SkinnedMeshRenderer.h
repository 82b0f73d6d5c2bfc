#pragma once
// The stand-in of a character's skinned body: a shape (by default a capsule of a person's size standing
// on its origin) whose world-space bounds give the body's centre, where homing projectiles aim.
#include "engine/view/ShapeRenderer.h"

namespace engine {

class SkinnedMeshRenderer final : public ShapeRenderer {
public:
    SkinnedMeshRenderer() {
        shape = ShapeKind::Capsule;
        radius = 0.3f;
        height = 1.8f;
        center = {0.0f, 0.9f, 0.0f};
    }
};

} // namespace engine
