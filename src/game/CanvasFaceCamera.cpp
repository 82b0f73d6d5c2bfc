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
    InterfaceCamera::Face(RequireField(canvasTransform, *this, "canvasTransform"),
                          RequireField(camTransform, *this, "camTransform"));
}

void CanvasFaceCamera::Reflect(engine::TypeBuilder<CanvasFaceCamera>& type) {
    type.Field("canvas", &CanvasFaceCamera::canvas);
}
