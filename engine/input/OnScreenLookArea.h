#pragma once
// The on-screen look area: dragging a touch over it turns the camera. It delivers the drag times the
// sensitivity as the look vector: per frame under the mouse-and-keyboard scheme, per second otherwise, as
// the walking controller scales it by the frame time then.
#include "engine/input/OnScreenControl.h"

namespace engine {

class OnScreenLookArea : public OnScreenControl {
public:
    float sensitivity = 0.2f; // degrees per pixel dragged

    static void Reflect(TypeBuilder<OnScreenLookArea>& type);

protected:
    void OnPress(const Touch& touch, const InputSystem& input) override;
    void OnDrag(const Touch& touch, const InputSystem& input) override;
    void OnRelease() override;

private:
    void Send(glm::vec2 look);
};

} // namespace engine
