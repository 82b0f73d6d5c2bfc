#pragma once
// Turns its world-space canvas toward the interface camera late in every frame and makes that camera the
// canvas's event camera.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"

class CanvasFaceCamera : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<CanvasFaceCamera>& type);

private:
    void Start() override;
    void LateUpdate() override;

    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::Transform> camTransform;
    engine::Handle<engine::Transform> canvasTransform;
    engine::Handle<engine::Canvas> canvas;
};
