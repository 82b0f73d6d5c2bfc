#pragma once
// The base of every drawn interface element: its colour, and whether a touch that lands on it belongs to
// the interface (and so to no joystick or look area).
#include "engine/core/Component.h"

#include <glm/vec4.hpp>

namespace engine {

template <typename T>
class TypeBuilder;

class Graphic : public Component {
public:
    static void Reflect(TypeBuilder<Graphic>& type);

    glm::vec4 color{1.0f};
    bool raycastTarget = true;

protected:
    Graphic() = default;
    void Awake() override;
};

} // namespace engine
