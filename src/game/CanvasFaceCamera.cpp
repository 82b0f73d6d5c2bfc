#include "src/game/CanvasFaceCamera.h"

#include "src/core/RequireField.h"
#include "src/game/InterfaceCamera.h"

using CORE::General::RequireField;

void CanvasFaceCamera::Start() {
    camera = &InterfaceCamera::Find(GetObject().GetRuntime());
    RequireField(canvas, *this, "canvas").worldCamera = camera;
    camTransform = &camera->GetTransform();
    canvasTransform = &GetTransform();
}

void CanvasFaceCamera::LateUpdate() {
    // Every frame, also while the camera stands still: the canvas's own parent may have turned it.
    // The camera is looked at first, so that after a failed first frame the error always names it.
    const engine::Transform& cameraPose = RequireField(camTransform, *this, "camTransform");
    InterfaceCamera::Face(RequireField(canvasTransform, *this, "canvasTransform"), cameraPose);
}

void CanvasFaceCamera::Reflect(engine::TypeBuilder<CanvasFaceCamera>& type) {
    type.Field("canvas", &CanvasFaceCamera::canvas);
}
