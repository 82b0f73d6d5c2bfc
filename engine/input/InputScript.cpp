/*
 * Turns the JSON text of an input script into an InputScript: screen settings and a list of timed
 * input events. ParseScript refuses unknown fields, gathers the named points, loads a base script
 * by calling itself, and then lays its own settings and events over the result. Each event entry
 * goes through ParseInput, which finds the one input it names and yields one or two events. Reader
 * checks the kinds and ranges of values, and a refusal is thrown as an ArgumentError naming the
 * source and the field, so no half-read script is returned.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"
#include "engine/data/json/DataError.h"
#include "engine/data/json/JsonValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <glm/common.hpp>
#include <limits>
#include <map>
#include <string_view>

namespace engine {

namespace {

// The engine's own document: the same limits, duplicate-key refusal and escaped messages as every data file,
// and numbers beyond a double read as infinities rather than thrown out of the parser.
using Json = JsonValue;

// Reads one JSON value, naming the file and the field in every complaint.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // Does not return, so callers may use a value straight after its check, and KindOf and
    // ParseAction can end on a Fail without a return.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw ArgumentError(source_ + ": " + path + ": " + problem);
    }
    int64_t Whole(const Json& value, const std::string& path, int64_t min, int64_t max) const {
        if (value.GetKind() != Json::Kind::Integer && value.GetKind() != Json::Kind::Unsigned) {
            Fail(path, "expected a whole number");
        }
        // An Unsigned value is refused outright as above the range, and the test below then stops
        // before it calls AsInteger on it.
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
        // A number beyond a double arrives as an infinity and is refused here, where the field can
        // be named.
        if (!std::isfinite(number)) {
            Fail(path, "expected a finite number");
        }
        return number;
    }
    glm::vec2 Pair(const Json& value, const std::string& path) const {
        if (!value.IsArray() || value.Items().size() != 2) {
            Fail(path, "expected [x, y]");
        }
        // Each half has its own path, so a bad height is reported as screen[1] and not just as
        // screen.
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
    // Held by reference: the name must outlive the Reader, as ParseScript's sourceName parameter
    // does.
    const std::string& source_;
};

// The kinds of input an event names, and the fields each takes besides its timing ("frame" or "time") and
// its kind. A field that belongs to none of them is refused, so a misspelt one never passes unnoticed.
struct EventKind {
    // Also the key that marks an entry as this kind and holds the input's main value.
    std::string_view name;
    std::array<std::string_view, 2> fields; // empty where unused
};
// Being listed here makes a field allowed, not required; ParseInput decides which ones must be
// given. A new kind needs its own branch there as well, because the last else takes whatever is
// left as sprint.
constexpr EventKind kEventKinds[] = {{"touch", {"action", "position"}},
                                     {"key", {"down"}},
                                     {"mouse", {"down", "position"}},
                                     {"mousePosition", {}},
                                     {"move", {}},
                                     {"look", {}},
                                     {"sprint", {}}};
// ParseScript checks top-level keys against this list before it reads them, so a new setting must
// be added here or it is refused.
constexpr std::string_view kScriptFields[] = {"base",        "screen", "touchScreen",
                                              "orientation", "points", "events"};
// How many scripts deep a chain of bases may go: enough for any variant of a variant, and it ends a loop.
constexpr int kDeepestBase = 8;

// Named screen points that positions may give instead of numbers.
using Points = std::map<std::string, glm::vec2, std::less<>>;

// "a, b and c": the fields a complaint lists as the ones that are taken.
template <typename Names>
std::string ListOf(const Names& names) {
    std::vector<std::string_view> shown;
    // Unused slots of an EventKind are empty and are dropped first, so they leave no stray
    // separators.
    for (const std::string_view name : names) {
        if (!name.empty()) {
            shown.push_back(name);
        }
    }
    std::string text;
    for (size_t i = 0; i < shown.size(); ++i) {
        // The test for the first name comes before the one for the last, so a single name gets no
        // "and".
        text += (i == 0 ? "" : i + 1 == shown.size() ? " and " : ", ") + std::string(shown[i]);
    }
    return text;
}

std::string UnknownField(const JsonMember& member) {
    // The key is the file's own text, so it is made printable before it goes into a message.
    return "unknown field \"" + Printable(member.key) + "\"";
}

bool IsTiming(std::string_view key) {
    return key == "frame" || key == "time";
}

void RefuseOtherFields(const Reader& read, const Json& entry, const std::string& at, const EventKind& kind) {
    for (const JsonMember& member : entry.Members()) {
        const std::string_view key = member.key;
        // Unused slots in kind.fields are empty, so without the first test a member with an empty
        // key would match one and pass.
        const bool ownField =
            !key.empty() && std::find(kind.fields.begin(), kind.fields.end(), key) != kind.fields.end();
        const bool taken = IsTiming(key) || key == kind.name || ownField;
        if (!taken) {
            // Timing is listed as one item because an entry takes either. For a key event the
            // message ends "frame or time, key and down".
            const std::array<std::string_view, 4> fields = {"frame or time", kind.name, kind.fields[0],
                                                            kind.fields[1]};
            read.Fail(at, UnknownField(member) + "; a " + std::string(kind.name) + " event takes " +
                              ListOf(fields));
        }
    }
}

// The kind of input an entry names: exactly one.
const EventKind& KindOf(const Reader& read, const Json& entry, const std::string& at) {
    const EventKind* kind = nullptr;
    for (const EventKind& candidate : kEventKinds) {
        if (entry.Find(candidate.name) != nullptr) {
            // The loop goes on after a match so that a second kind is noticed: an entry with both
            // "key" and "mouse" is refused, not read as the first.
            if (kind != nullptr) {
                read.Fail(at, "holds both \"" + std::string(kind->name) + "\" and \"" +
                                  std::string(candidate.name) + "\"");
            }
            kind = &candidate;
        }
    }
    if (kind != nullptr) {
        // Refers to the static table, so the result stays valid after the call.
        return *kind;
    }
    std::vector<std::string_view> kinds;
    for (const EventKind& candidate : kEventKinds) {
        kinds.push_back(candidate.name);
    }
    // No kind was found. A leftover field is probably a misspelt one, so it is named first: an
    // entry with "frame" and "tuch" complains of "tuch". An entry with nothing but timing falls
    // through to the last message.
    for (const JsonMember& member : entry.Members()) {
        if (!IsTiming(member.key)) {
            read.Fail(at, UnknownField(member) + "; an event names one input: " + ListOf(kinds));
        }
    }
    read.Fail(at, "names no input (" + ListOf(kinds) + ")");
}

TouchAction ParseAction(const Reader& read, const Json& value, const std::string& path) {
    const std::string action = read.Text(value, path);
    // The comparison is exact, so "Down" with a capital is refused.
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
std::vector<InputEvent> ParseInput(const Reader& read, const Json& entry, const std::string& at,
                                   const Points& points) {
    const EventKind& kind = KindOf(read, entry, at);
    RefuseOtherFields(read, entry, at, kind);
    const std::string_view name = kind.name;
    const std::string field = at + "." + std::string(name);
    // KindOf has just found this name in the entry, so the result is not null.
    const Json& value = *entry.Find(name);
    InputEvent event;
    auto position = [&]() {
        const Json* given = entry.Find("position");
        if (given == nullptr) {
            // Reached only by a cancelled touch: other touches without a position are refused
            // before the call, and the mouse branch calls this only when one is given.
            return glm::vec2(0.0f);
        }
        // Text is a point's name, and anything else must be a pair of numbers.
        if (!given->IsString()) {
            return read.Pair(*given, at + ".position");
        }
        const auto point = points.find(given->Text());
        if (point == points.end()) {
            read.Fail(at + ".position", "no point named \"" + Printable(given->Text()) + "\"");
        }
        return point->second;
    };
    auto down = [&]() {
        // A missing "down" is an error and not false, so a forgotten field does not pass for a
        // release.
        if (entry.Find("down") == nullptr) {
            read.Fail(at + ".down", "is missing");
        }
        return read.Flag(*entry.Find("down"), at + ".down");
    };
    if (name == "touch") {
        event.kind = InputEvent::Kind::Touch;
        // The upper limit is that of int32_t, so the cast loses nothing.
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
        // Buttons count from 0, so the highest one accepted is kMouseButtons - 1.
        event.id = static_cast<int32_t>(read.Whole(value, field, 0, InputSystem::kMouseButtons - 1));
        event.down = down();
        if (entry.Find("position") != nullptr) {
            // The move stands before the button in the list, so that the pointer is in place when
            // the button changes. Without a position the button event goes out alone.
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
        // Only sprint is left, since KindOf returns nothing outside kEventKinds.
        event.kind = InputEvent::Kind::Sprint;
        event.down = read.Flag(value, field);
    }
    return {event};
}

// A script's own points, over which the points of the scripts based on it (`overrides`) win, name the
// positions of its events and of its base's; its settings replace its base's and its events follow them.
InputScript ParseScript(std::string_view text, const std::string& sourceName, const Points& overrides,
                        int depth) {
    const Reader read(sourceName);
    Json root;
    // Callers get ArgumentError for malformed JSON just as for a bad field, so they need not know
    // the parser's own error type.
    try {
        root = Json::Parse(text, sourceName);
    } catch (const DataError& error) {
        throw ArgumentError(error.what()); // "<file>: malformed JSON: ...", or a limit it passed
    }
    if (!root.IsObject()) {
        read.Fail("(top)", "expected an object");
    }
    // Runs before the base is read, so a misspelt key is reported without opening another file.
    for (const JsonMember& member : root.Members()) {
        if (std::find(std::begin(kScriptFields), std::end(kScriptFields), member.key) ==
            std::end(kScriptFields)) {
            read.Fail("(top)", UnknownField(member) + "; a script takes " + ListOf(kScriptFields));
        }
    }
    // Starting from the overrides makes them win, because emplace leaves an existing name alone.
    // If a variant puts "fire" at [10, 20] and its base puts it at [50, 60], the base's events
    // that name "fire" use [10, 20].
    Points points = overrides;
    if (const Json* own = root.Find("points")) {
        if (!own->IsObject()) {
            read.Fail("points", "expected an object of named [x, y] points");
        }
        for (const JsonMember& member : own->Members()) {
            // The pair is read before emplace looks at the name, so a malformed point is refused
            // even when an override would replace it.
            points.emplace(member.key, read.Pair(member.value, "points." + Printable(member.key)));
        }
    }
    // A base replaces this whole value below, so it must be loaded before any of this script's own
    // settings are applied.
    InputScript script;
    if (const Json* base = root.Find("base")) {
        // The first script has depth 0, so eight bases can load, and the eighth fails if it names
        // another. A script that names itself ends here too.
        if (depth == kDeepestBase) {
            read.Fail("base", "scripts based on one another more than " + std::to_string(kDeepestBase) +
                                  " deep (a loop?)");
        }
        // Beside the script that names it, so that a variant and its base move together; only a file name,
        // so that a script never reaches outside its own folder.
        const std::string baseName = read.Text(*base, "base");
        // The names "." and ".." contain no slash, so they need tests of their own.
        if (baseName.empty() || baseName == "." || baseName == ".." ||
            baseName.find_first_of("/\\") != std::string::npos) {
            read.Fail("base", "expected the file name of a script in the same folder, not \"" +
                                  Printable(baseName) + "\"");
        }
        const std::string basePath = (std::filesystem::path(sourceName).parent_path() / baseName).string();
        // Passes down the merged points, so the base's events see this script's names. Nothing
        // comes back but the InputScript, so an event here cannot use a point that only the base
        // defines.
        script = ParseScript(FileSystem::ReadAllText(basePath), basePath, points, depth + 1);
    }
    if (root.Find("screen") != nullptr) {
        const glm::vec2 size = read.Pair(*root.Find("screen"), "screen");
        // Comparing with the floor refuses fractions: 1280.5 becomes 1280 and differs. The
        // conversion to integers below is therefore exact.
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
        // The range is checked before the cast, so a number outside 0 to 5 does not become a
        // ScreenOrientation.
        script.orientation =
            static_cast<ScreenOrientation>(read.Whole(*root.Find("orientation"), "orientation", 0, 5));
    }
    // Having no events is allowed: a variant may change only settings or points, and then returns
    // its base's events.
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
        // The two tests are equal when both fields are given or neither is, and both cases are
        // refused.
        if ((entry.Find("frame") != nullptr) == (entry.Find("time") != nullptr)) {
            read.Fail(at, "needs exactly one of \"frame\" and \"time\"");
        }
        // The timing field that is not given keeps its default. Frames start at 1, while a time
        // may be 0.
        InputScript::Event timing;
        if (entry.Find("frame") != nullptr) {
            timing.frame =
                read.Whole(*entry.Find("frame"), at + ".frame", 1, std::numeric_limits<int64_t>::max());
        } else {
            timing.time = read.Number(*entry.Find("time"), at + ".time");
            if (timing.time < 0.0) {
                read.Fail(at + ".time", "must not be negative");
            }
        }
        // Both inputs of a mouse entry with a position get the same timing and keep their order.
        for (const InputEvent& input : ParseInput(read, entry, at, points)) {
            timing.input = input;
            // Events are appended as written, behind the base's, and are not sorted: a base's
            // event for frame 50 stays ahead of this script's event for frame 10.
            script.events.push_back(timing);
        }
    }
    return script;
}

} // namespace

InputScript InputScript::Load(const std::string& path) {
    // The path doubles as the source name, so a base is looked for in the same folder as this
    // file.
    return Parse(FileSystem::ReadAllText(path), path);
}

// The source name heads the complaints and also gives the folder in which a base is looked for.
// With a bare name that has no folder, the base's path is relative to the working directory.
InputScript InputScript::Parse(std::string_view text, const std::string& sourceName) {
    return ParseScript(text, sourceName, {}, 0);
}

} // namespace engine
