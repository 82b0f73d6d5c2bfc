#include "engine/input/InputScript.h"

#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonValue.h"

#include <cmath>
#include <glm/common.hpp>
#include <limits>

namespace engine {

namespace {

// The engine's own document: the same limits, duplicate-key refusal and escaped messages as every data file,
// and numbers beyond a double read as infinities rather than thrown out of the parser.
using Json = JsonValue;

// Reads one JSON value, naming the file and the field in every complaint.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw ArgumentError(source_ + ": " + path + ": " + problem);
    }
    int64_t Whole(const Json& value, const std::string& path, int64_t min, int64_t max) const {
        if (value.GetKind() != Json::Kind::Integer && value.GetKind() != Json::Kind::Unsigned) {
            Fail(path, "expected a whole number");
        }
        const bool tooLarge = value.GetKind() == Json::Kind::Unsigned;
        if (tooLarge || value.AsInteger() < min || value.AsInteger() > max) {
            Fail(path, "must be from " + std::to_string(min) + " to " + std::to_string(max));
        }
        return value.AsInteger();
    }
    double Number(const Json& value, const std::string& path) const {
        if (!value.IsNumber()) {
            Fail(path, "expected a number");
        }
        const double number = value.AsDouble();
        if (!std::isfinite(number)) {
            Fail(path, "expected a finite number");
        }
        return number;
    }
    glm::vec2 Pair(const Json& value, const std::string& path) const {
        if (!value.IsArray() || value.Items().size() != 2) {
            Fail(path, "expected [x, y]");
        }
        return glm::vec2(static_cast<float>(Number(value.Items()[0], path + "[0]")),
                         static_cast<float>(Number(value.Items()[1], path + "[1]")));
    }
    bool Flag(const Json& value, const std::string& path) const {
        if (!value.IsBool()) {
            Fail(path, "expected true or false");
        }
        return value.AsBool();
    }
    std::string Text(const Json& value, const std::string& path) const {
        if (!value.IsString()) {
            Fail(path, "expected a text");
        }
        return value.Text();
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
    read.Fail(path, "expected \"down\", \"move\", \"up\" or \"cancel\", not \"" + Printable(action) + "\"");
}

// The input of one entry: one event, or for a mouse button with a position, the move and then the button.
std::vector<InputEvent> ParseInput(const Reader& read, const Json& entry, const std::string& at) {
    const char* const kinds[] = {"touch", "key", "mouse", "mousePosition", "move", "look", "sprint"};
    const char* kind = nullptr;
    for (const char* candidate : kinds) {
        if (entry.Find(candidate) != nullptr) {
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
    const Json& value = *entry.Find(kind);
    const std::string_view name(kind);
    InputEvent event;
    auto position = [&]() {
        return entry.Find("position") != nullptr ? read.Pair(*entry.Find("position"), at + ".position")
                                                 : glm::vec2(0.0f);
    };
    auto down = [&]() {
        if (entry.Find("down") == nullptr) {
            read.Fail(at + ".down", "is missing");
        }
        return read.Flag(*entry.Find("down"), at + ".down");
    };
    if (name == "touch") {
        event.kind = InputEvent::Kind::Touch;
        event.id = static_cast<int32_t>(read.Whole(value, field, 0, std::numeric_limits<int32_t>::max()));
        if (entry.Find("action") == nullptr) {
            read.Fail(at + ".action", "is missing");
        }
        event.action = ParseAction(read, *entry.Find("action"), at + ".action");
        if (event.action != TouchAction::Cancel && entry.Find("position") == nullptr) {
            read.Fail(at + ".position", "is missing");
        }
        event.value = position();
    } else if (name == "key") {
        const std::string keyName = read.Text(value, field);
        const std::optional<Key> key = KeyFromName(keyName);
        if (!key) {
            read.Fail(field, "no key named \"" + Printable(keyName) + "\"");
        }
        event.kind = InputEvent::Kind::Key;
        event.id = static_cast<int32_t>(*key);
        event.down = down();
    } else if (name == "mouse") {
        event.kind = InputEvent::Kind::MouseButton;
        event.id = static_cast<int32_t>(read.Whole(value, field, 0, InputSystem::kMouseButtons - 1));
        event.down = down();
        if (entry.Find("position") != nullptr) {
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
        root = Json::Parse(text, sourceName);
    } catch (const DataError& error) {
        throw ArgumentError(error.what()); // "<file>: malformed JSON: ...", or a limit it passed
    }
    if (!root.IsObject()) {
        read.Fail("(top)", "expected an object");
    }
    InputScript script;
    if (root.Find("screen") != nullptr) {
        const glm::vec2 size = read.Pair(*root.Find("screen"), "screen");
        if (size.x < 1.0f || size.y < 1.0f || size.x > 65536.0f || size.y > 65536.0f ||
            size != glm::floor(size)) {
            read.Fail("screen", "expected whole numbers of pixels from 1 to 65536");
        }
        script.screen = glm::ivec2(size);
    }
    if (root.Find("touchScreen") != nullptr) {
        script.touchScreen = read.Flag(*root.Find("touchScreen"), "touchScreen");
    }
    if (root.Find("orientation") != nullptr) {
        script.orientation =
            static_cast<ScreenOrientation>(read.Whole(*root.Find("orientation"), "orientation", 0, 5));
    }
    if (root.Find("events") == nullptr) {
        return script;
    }
    const Json& events = *root.Find("events");
    if (!events.IsArray()) {
        read.Fail("events", "expected a list");
    }
    for (size_t i = 0; i < events.Items().size(); ++i) {
        const std::string at = "events[" + std::to_string(i) + "]";
        const Json& entry = events.Items()[i];
        if (!entry.IsObject()) {
            read.Fail(at, "expected an object");
        }
        if ((entry.Find("frame") != nullptr) == (entry.Find("time") != nullptr)) {
            read.Fail(at, "needs exactly one of \"frame\" and \"time\"");
        }
        Event timing;
        if (entry.Find("frame") != nullptr) {
            timing.frame =
                read.Whole(*entry.Find("frame"), at + ".frame", 1, std::numeric_limits<int64_t>::max());
        } else {
            timing.time = read.Number(*entry.Find("time"), at + ".time");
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
