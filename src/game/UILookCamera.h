#pragma once
// Like CanvasFaceCamera, but turns its canvas toward the interface camera only once the gathered game time
// exceeds its interval, which spares the many bars above monsters a turn every frame.
#include "engine/core/Component.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"

class UILookCamera : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<UILookCamera>& type);

private:
    void Start() override;
    void LateUpdate() override;

    engine::Handle<engine::Canvas> _canvas;
    engine::Handle<engine::Camera> _camera;
    float updateInterval = 0.5f; // seconds. [Limit: finite]
    float timer = 0.0f;          // game time gathered since the last turn
    // Kept at the start: the late step of every bar reads the frame's time, and reaching it through the
    // object cost a cache miss per bar.
    engine::Runtime* runtime_ = nullptr;
};
