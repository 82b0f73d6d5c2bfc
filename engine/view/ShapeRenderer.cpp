/*
 * Turns a shape's settings into what culling and drawing need: a world-space box, and the matrix
 * and stretch that fit a unit mesh to it. The results are worked out afresh from the public fields
 * on each call, so a changed field needs no update step. The shape is listed with the view system
 * only while it is enabled.
 */
#include "engine/view/ShapeRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/view/ViewSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

void ShapeRenderer::Reflect(TypeBuilder<ShapeRenderer>& type) {
    type.Field("shape", &ShapeRenderer::shape)
        .Field("color", &ShapeRenderer::color)
        .Field("center", &ShapeRenderer::center)
        .Field("size", &ShapeRenderer::size)
        .Field("radius", &ShapeRenderer::radius)
        .Field("height", &ShapeRenderer::height)
        .Field("castShadow", &ShapeRenderer::castShadow);
}

void ShapeRenderer::OnEnable() {
    listing_.Join(*this, GetObject().GetRuntime().GetSystem<ViewSystem>());
}

void ShapeRenderer::OnDisable() {
    listing_.Leave();
}

glm::vec3 ShapeRenderer::LocalExtents() const {
    const float r = std::fabs(radius);
    switch (shape) {
    case ShapeKind::Box:
        return glm::abs(size) * 0.5f;
    case ShapeKind::Sphere:
        return glm::vec3(r);
    case ShapeKind::Capsule:
        // The height counts the round ends, so it cannot fall below the diameter: radius 0.3 and
        // height 1.8 give a half-height of 0.9, while height 0.4 gives 0.3, a sphere.
        return {r, std::max(std::fabs(height) * 0.5f, r), r};
    case ShapeKind::Plane:
        return {std::fabs(size.x) * 0.5f, 0.0f, std::fabs(size.z) * 0.5f};
    }
    return glm::vec3(0.0f);
}

Bounds ShapeRenderer::GetBounds() const {
    return BoundsIn(GetTransform().LocalToWorldMatrix());
}

Bounds ShapeRenderer::BoundsIn(const glm::mat4& world) const {
    const glm::mat3 axes(world);
    // Absolute axes add up each local half-size's share of a world axis, so the box still encloses
    // a turned shape: a unit half-size turned 45 degrees about Y reaches 1.41 on X.
    const glm::mat3 reach(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
    return {glm::vec3(world * glm::vec4(center, 1.0f)), reach * LocalExtents()};
}

float ShapeRenderer::CapsuleStretch() const {
    const float r = std::fabs(radius);
    // The negated test also turns away a NaN radius, and zero never reaches the division. For
    // radius 0.3 and height 1.8 the result is (0.9 - 0.3) / 0.3 = 2.
    if (shape != ShapeKind::Capsule || !(r > 0.0f)) {
        return 0.0f;
    }
    return std::max(std::fabs(height) * 0.5f - r, 0.0f) / r;
}

glm::mat4 ShapeRenderer::ShapeMatrix() const {
    glm::vec3 scale(1.0f);
    switch (shape) {
    case ShapeKind::Box:
        scale = size;
        break;
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
        scale = glm::vec3(std::fabs(radius));
        break;
    case ShapeKind::Plane:
        scale = {size.x, 1.0f, size.z};
        break;
    }
    // The scale applies first, so the centre stays in object units and is not multiplied by the
    // size.
    return glm::translate(glm::mat4(1.0f), center) * glm::scale(glm::mat4(1.0f), scale);
}

} // namespace engine
