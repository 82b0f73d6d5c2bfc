#include "engine/InterfaceInput.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Its input phase runs after the input system's (its declared place), so the screen is followed in the
// same frame as input changes it; touches reach the interface through the claimant.
class InterfaceInputSystem final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::InterfaceInput; }
    explicit InterfaceInputSystem(Runtime& runtime)
        : input_(runtime.GetSystem<InputSystem>()), ui_(runtime.GetSystem<UiSystem>()),
          screen_(runtime.GetSystem<Screen>()) {
        input_.AddTouchClaimant(
            [this](const Touch& touch) {
                FollowScreen();
                return ui_.PointerDown(touch.fingerId, touch.position);
            },
            [this](const Touch& touch) {
                if (touch.phase == TouchPhase::Ended) {
                    ui_.PointerUp(touch.fingerId, touch.position);
                } else {
                    ui_.PointerCancel(touch.fingerId);
                }
            });
    }

    void OnInput() override { FollowScreen(); }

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
