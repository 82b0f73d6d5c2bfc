/*
 * Enters the view module's component types in the type registry, each with its base type and,
 * where it has fields of its own, the function that describes them.
 */
#include "engine/view/ViewTypes.h"

#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/view/Camera.h"
#include "engine/view/FollowCamera.h"
#include "engine/view/ImpulseSource.h"
#include "engine/view/ShapeRenderer.h"
#include "engine/view/SkinnedMeshRenderer.h"

namespace engine {

// The interface's types come first: a camera is registered as the interface's canvas camera.
void RegisterViewTypes(TypeRegistry& registry) {
    registry.Register<Camera, CanvasCamera>("Camera", &Camera::Reflect);
    registry.Register<FollowCamera, Component>("FollowCamera", &FollowCamera::Reflect);
    registry.Register<ImpulseSource, Component>("ImpulseSource", &ImpulseSource::Reflect);
    registry.Register<ShapeRenderer, Component>("ShapeRenderer", &ShapeRenderer::Reflect);
    // It adds no fields, only other default values, so it has no Reflect of its own; its base is
    // registered just before it.
    registry.Register<SkinnedMeshRenderer, ShapeRenderer>("SkinnedMeshRenderer");
}

} // namespace engine
