#pragma once
// Scripted input for headless runs and tests: a JSON file of timed touches, keys, mouse buttons and
// joystick vectors, played into the input system as if a player had made them. docs/input-scripts.md
// describes the format with a complete example; in short:
//
//     {"screen": [1280, 720],
//      "events": [{"frame": 10, "touch": 0, "action": "down", "position": [200, 300]},
//                 {"time": 0.5, "touch": 0, "action": "up", "position": [200, 300]},
//                 {"frame": 20, "key": "W", "down": true}, {"frame": 30, "move": [0, 1]}]}
//
// An event happens in the input phase of the frame with that number (the first frame is 1), or of the
// first frame whose real time has reached "time" seconds. A field the format does not have is refused.
// A position may name one of the script's "points" instead; a script with a "base" plays that script's
// events (a file beside this one) with this one's screen settings and points in place of the base's, so
// that a variant for another screen only says where things are on it.
#include "engine/input/InputSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
public:
    struct Event {
        int64_t frame = -1; // or
        double time = -1.0;
        InputEvent input;
    };

    // Throws IoError when the file cannot be read and ArgumentError naming the file and the field when it
    // does not describe input.
    static InputScript Load(const std::string& path);
    static InputScript Parse(std::string_view text, const std::string& sourceName);

    std::optional<glm::ivec2> screen;
    std::optional<bool> touchScreen;
    std::optional<ScreenOrientation> orientation;
    std::vector<Event> events; // in file order (a base's first)
};

} // namespace engine
