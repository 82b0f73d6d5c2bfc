#include "engine/InterfaceInput.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Runs after the input system's own input phase (systems run in the order they were made): the touches of
// the frame are known, those on the interface already claimed.
class InterfaceInputSystem final : public EngineSystem {
public:
    explicit InterfaceInputSystem(Runtime& runtime)
        : input_(runtime.GetSystem<InputSystem>()), ui_(runtime.GetSystem<UiSystem>()),
          screen_(runtime.GetSystem<Screen>()) {
        input_.AddTouchClaimant([this](const Touch& touch) {
            FollowScreen();
            return ui_.PointerDown(touch.fingerId, touch.position);
        });
    }

    void OnInput() override {
        FollowScreen();
        for (const Touch& touch : input_.Touches()) {
            if (touch.phase == TouchPhase::Ended) {
                ui_.PointerUp(touch.fingerId, touch.position);
            } else if (touch.phase == TouchPhase::Cancelled) {
                ui_.PointerCancel(touch.fingerId);
            }
        }
    }

private:
    void FollowScreen() { screen_.SetSize({input_.ScreenWidth(), input_.ScreenHeight()}); }

    InputSystem& input_;
    UiSystem& ui_;
    Screen& screen_;
};

} // namespace

void ConnectInterfaceToInput(Runtime& runtime) {
    // Input first, so that its phase comes before this one's.
    runtime.GetSystem<InputSystem>();
    runtime.GetSystem<InterfaceInputSystem>();
}

} // namespace engine
