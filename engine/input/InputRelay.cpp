/*
 * Lists analogMovement and SprintInput for data; move, look and sprint are left as run-time state.
 */
#include "engine/input/InputRelay.h"

namespace engine {

void InputRelay::Reflect(TypeBuilder<InputRelay>& type) {
    type.Field("analogMovement", &InputRelay::analogMovement)
        .Operation("SprintInput", &InputRelay::SprintInput);
}

} // namespace engine
