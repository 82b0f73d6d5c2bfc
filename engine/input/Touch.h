#pragma once
// One touch of the current frame, as the input system reports it: positions are screen pixels with the
// origin at the bottom left, as cameras take them.
#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

// Began in the frame the finger came down, Moved or Stationary while it stays, Ended in the frame it was
// lifted, Cancelled when the system took it away (the window lost focus). A touch that began and ended
// between two frames is reported Began in one frame and Ended in the next.
enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    int32_t fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
