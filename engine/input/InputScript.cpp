#include "engine/input/InputScript.h"

#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"

#include <cmath>
#include <glm/common.hpp>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads one JSON value, naming the file and the field in every complaint.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw ArgumentError(source_ + ": " + path + ": " + problem);
    }
    int64_t Whole(const Json& value, const std::string& path, int64_t min, int64_t max) const {
        if (!value.is_number_integer()) {
            Fail(path, "expected a whole number");
        }
        const bool tooLarge =
            value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max);
        if (tooLarge || value.get<int64_t>() < min || value.get<int64_t>() > max) {
            Fail(path, "must be from " + std::to_string(min) + " to " + std::to_string(max));
        }
        return value.get<int64_t>();
    }
    double Number(const Json& value, const std::string& path) const {
        if (!value.is_number()) {
            Fail(path, "expected a number");
        }
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            Fail(path, "expected a finite number");
        }
        return number;
    }
    glm::vec2 Pair(const Json& value, const std::string& path) const {
        if (!value.is_array() || value.size() != 2) {
            Fail(path, "expected [x, y]");
        }
        return glm::vec2(static_cast<float>(Number(value[0], path + "[0]")),
                         static_cast<float>(Number(value[1], path + "[1]")));
    }
    bool Flag(const Json& value, const std::string& path) const {
        if (!value.is_boolean()) {
            Fail(path, "expected true or false");
        }
        return value.get<bool>();
    }
    std::string Text(const Json& value, const std::string& path) const {
        if (!value.is_string()) {
            Fail(path, "expected a text");
        }
        return value.get<std::string>();
    }

private:
    const std::string& source_;
};

TouchAction ParseAction(const Reader& read, const Json& value, const std::string& path) {
    const std::string action = read.Text(value, path);
    if (action == "down") {
        return TouchAction::Down;
    }
    if (action == "move") {
        return TouchAction::Move;
    }
    if (action == "up") {
        return TouchAction::Up;
    }
    if (action == "cancel") {
        return TouchAction::Cancel;
    }
    read.Fail(path, "expected \"down\", \"move\", \"up\" or \"cancel\", not \"" + action + "\"");
}

// The input of one entry: one event, or for a mouse button with a position, the move and then the button.
std::vector<InputEvent> ParseInput(const Reader& read, const Json& entry, const std::string& at) {
    const char* const kinds[] = {"touch", "key", "mouse", "mousePosition", "move", "look", "sprint"};
    const char* kind = nullptr;
    for (const char* candidate : kinds) {
        if (entry.contains(candidate)) {
            if (kind != nullptr) {
                read.Fail(at, std::string("holds both \"") + kind + "\" and \"" + candidate + "\"");
            }
            kind = candidate;
        }
    }
    if (kind == nullptr) {
        read.Fail(at, "names no input (touch, key, mouse, mousePosition, move, look or sprint)");
    }
    const std::string field = at + "." + kind;
    const Json& value = entry.at(kind);
    const std::string_view name(kind);
    InputEvent event;
    auto position = [&]() {
        return entry.contains("position") ? read.Pair(entry["position"], at + ".position") : glm::vec2(0.0f);
    };
    auto down = [&]() {
        if (!entry.contains("down")) {
            read.Fail(at + ".down", "is missing");
        }
        return read.Flag(entry["down"], at + ".down");
    };
    if (name == "touch") {
        event.kind = InputEvent::Kind::Touch;
        event.id = static_cast<int32_t>(read.Whole(value, field, 0, std::numeric_limits<int32_t>::max()));
        if (!entry.contains("action")) {
            read.Fail(at + ".action", "is missing");
        }
        event.action = ParseAction(read, entry["action"], at + ".action");
        if (event.action != TouchAction::Cancel && !entry.contains("position")) {
            read.Fail(at + ".position", "is missing");
        }
        event.value = position();
    } else if (name == "key") {
        const std::string keyName = read.Text(value, field);
        const std::optional<Key> key = KeyFromName(keyName);
        if (!key) {
            read.Fail(field, "no key named \"" + keyName + "\"");
        }
        event.kind = InputEvent::Kind::Key;
        event.id = static_cast<int32_t>(*key);
        event.down = down();
    } else if (name == "mouse") {
        event.kind = InputEvent::Kind::MouseButton;
        event.id = static_cast<int32_t>(read.Whole(value, field, 0, InputSystem::kMouseButtons - 1));
        event.down = down();
        if (entry.contains("position")) {
            InputEvent move;
            move.kind = InputEvent::Kind::MousePosition;
            move.value = position();
            return {move, event};
        }
    } else if (name == "mousePosition") {
        event.kind = InputEvent::Kind::MousePosition;
        event.value = read.Pair(value, field);
    } else if (name == "move" || name == "look") {
        event.kind = name == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Look;
        event.value = read.Pair(value, field);
    } else {
        event.kind = InputEvent::Kind::Sprint;
        event.down = read.Flag(value, field);
    }
    return {event};
}

} // namespace

InputScript InputScript::Load(const std::string& path) {
    return Parse(FileSystem::ReadAllText(path), path);
}

InputScript InputScript::Parse(std::string_view text, const std::string& sourceName) {
    const Reader read(sourceName);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw ArgumentError(sourceName + ": not valid JSON: " + error.what());
    }
    if (!root.is_object()) {
        read.Fail("(top)", "expected an object");
    }
    InputScript script;
    if (root.contains("screen")) {
        const glm::vec2 size = read.Pair(root["screen"], "screen");
        if (size.x < 1.0f || size.y < 1.0f || size.x > 65536.0f || size.y > 65536.0f ||
            size != glm::floor(size)) {
            read.Fail("screen", "expected whole numbers of pixels from 1 to 65536");
        }
        script.screen = glm::ivec2(size);
    }
    if (root.contains("touchScreen")) {
        script.touchScreen = read.Flag(root["touchScreen"], "touchScreen");
    }
    if (root.contains("orientation")) {
        script.orientation =
            static_cast<ScreenOrientation>(read.Whole(root["orientation"], "orientation", 0, 5));
    }
    if (!root.contains("events")) {
        return script;
    }
    const Json& events = root["events"];
    if (!events.is_array()) {
        read.Fail("events", "expected a list");
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = "events[" + std::to_string(i) + "]";
        const Json& entry = events[i];
        if (!entry.is_object()) {
            read.Fail(at, "expected an object");
        }
        if (entry.contains("frame") == entry.contains("time")) {
            read.Fail(at, "needs exactly one of \"frame\" and \"time\"");
        }
        Event timing;
        if (entry.contains("frame")) {
            timing.frame = read.Whole(entry["frame"], at + ".frame", 1, std::numeric_limits<int64_t>::max());
        } else {
            timing.time = read.Number(entry["time"], at + ".time");
            if (timing.time < 0.0) {
                read.Fail(at + ".time", "must not be negative");
            }
        }
        for (const InputEvent& input : ParseInput(read, entry, at)) {
            timing.input = input;
            script.events.push_back(timing);
        }
    }
    return script;
}

} // namespace engine
