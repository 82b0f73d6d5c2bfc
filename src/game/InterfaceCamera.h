#pragma once
// The interface camera (the camera on the object tagged "UICamera") and the turn that makes a world-space
// widget face it.
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/view/Camera.h"

struct InterfaceCamera {
    static constexpr const char* kTag = "UICamera";

    // Throws MissingReferenceError when no active object carries the tag or that object has no camera.
    static engine::Camera& Find(const engine::Runtime& runtime);
    // Turns the widget to look along the camera's forward with the camera's up, which is to take the
    // camera's world rotation; its position stays.
    static void Face(engine::Transform& widget, const engine::Transform& camera);
};
