#pragma once
// The base of on-screen controls: a rectangle of the screen in which a touch that nothing else claimed
// (the interface claims touches on its buttons first) is taken by the control and followed until it ends.
// What the control makes of it goes to a relay.
#include "engine/core/Component.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/input/Touch.h"

#include <glm/vec4.hpp>
#include <optional>

namespace engine {

class InputRelay;
class InputSystem;

class OnScreenControl : public Component {
public:
    // Left, bottom, right, top as fractions of the screen, from its bottom left corner.
    glm::vec4 area{0.0f, 0.0f, 0.5f, 1.0f};
    Handle<InputRelay> relay; // empty: the first active relay found

    bool IsHeld() const { return finger_.has_value(); }

    ~OnScreenControl() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<OnScreenControl>& type);

protected:
    InputRelay* Relay();
    virtual void OnPress(const Touch& touch, const InputSystem& input) = 0;
    // Every frame the touch is held, moved or not.
    virtual void OnDrag(const Touch& touch, const InputSystem& input) = 0;
    virtual void OnRelease() = 0;

private:
    friend class InputSystem;
    bool Contains(glm::vec2 position, const InputSystem& input) const;
    void Release();

    InputSystem* system_ = nullptr;
    std::optional<int32_t> finger_;
    Handle<InputRelay> found_;
};

} // namespace engine
