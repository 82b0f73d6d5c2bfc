#include "src/game/InterfaceCamera.h"

#include "engine/core/Error.h"

engine::Camera& InterfaceCamera::Find(const engine::Runtime& runtime) {
    engine::SceneObject* tagged = runtime.FindWithTag(kTag);
    if (tagged == nullptr) {
        throw engine::MissingReferenceError(std::string("no active object is tagged \"") + kTag + "\"");
    }
    engine::Camera* camera = tagged->GetComponent<engine::Camera>();
    if (camera == nullptr) {
        throw engine::MissingReferenceError("the object '" + tagged->GetName() + "' tagged \"" + kTag +
                                            "\" has no camera");
    }
    return *camera;
}

void InterfaceCamera::Face(engine::Transform& widget, const engine::Transform& camera) {
    // A look along r(0,0,1) with up r(0,1,0) ends at rotation r itself; setting it directly keeps the
    // result exact and needs no look-at point, whose position arithmetic would only add rounding.
    widget.SetRotation(camera.GetRotation());
}
