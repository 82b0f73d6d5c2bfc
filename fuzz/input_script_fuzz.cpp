// Arbitrary text as an --input script. A script is refused with one engine error naming the file, or it
// reads into events whose times and vectors are finite; nothing else may come out of the reader.
#include "engine/core/Error.h"
#include "engine/input/InputScript.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::InputScript script;
    try {
        script = engine::InputScript::Parse(text, "fuzz.json");
    } catch (const engine::Error&) {
        return 0;
    }
    for (const engine::InputScript::Event& event : script.events) {
        const bool timed = event.frame >= 1 || (std::isfinite(event.time) && event.time >= 0.0);
        if (!timed || !std::isfinite(event.input.value.x) || !std::isfinite(event.input.value.y)) {
            std::abort(); // the reader let through what the input system cannot play
        }
    }
    return 0;
}
