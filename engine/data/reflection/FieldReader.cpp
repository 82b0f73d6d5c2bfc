/*
 * Walks parsed JSON alongside registered type information and writes the values through untyped
 * pointers into objects. ReadFields pairs each JSON member with a field and passes it to
 * ReadValue, which picks a reader by the field's kind and comes back to ReadFields for records
 * and, through ReadList, to itself for list items. A null target runs the same checks but stores
 * nothing. The ReadPolicy decides about unknown keys, references, callback lists and layer names,
 * while the FieldPath follows the descent so that Fail can name the exact place in the DataError
 * it throws.
 */
#include "engine/data/reflection/FieldReader.h"

#include "engine/data/json/DataError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Bounds how many items one list in the text can make the program allocate: 1u << 20 is 1,048,576,
// and exactly that many still pass.
constexpr size_t kMaxListLength = 1u << 20;

// A whole number from any JSON number that holds one exactly ("3", "3.0", "1e2").
bool WholeNumber(const JsonValue& value, int64_t& out, bool& tooLarge) {
    tooLarge = false;
    switch (value.GetKind()) {
    case JsonValue::Kind::Integer:
        out = value.AsInteger();
        return true;
    case JsonValue::Kind::Unsigned:
        tooLarge = true;
        return false;
    case JsonValue::Kind::Float: {
        const double number = value.AsDouble();
        if (std::isinf(number)) {
            tooLarge = true;
            return false;
        }
        if (std::trunc(number) != number) {
            return false;
        }
        // 9.2e18 lies just under 2^63 (about 9.223e18), so the cast below cannot overflow. Whole
        // numbers between the two are refused as well, but they are far outside the 32-bit ranges
        // asked for here.
        if (std::fabs(number) >= 9.2e18) {
            tooLarge = true;
            return false;
        }
        out = static_cast<int64_t>(number);
        return true;
    }
    default:
        return false;
    }
}

// Fail throws, so number is set once the first test is passed. For a 32-bit integer, 2.5 fails
// that test as not whole, while 3000000000 passes it and is stopped by the range test.
int64_t ReadWhole(const JsonValue& value, int64_t low, int64_t high, const char* what, FieldPath& path) {
    int64_t number = 0;
    bool tooLarge = false;
    if (!WholeNumber(value, number, tooLarge)) {
        if (tooLarge) {
            path.Fail(std::string("the number is out of range for ") + what);
        }
        path.Fail(std::string("expected ") + what + ", got " +
                  (value.IsNumber() ? Printable(value.Text()) : value.Describe()));
    }
    if (number < low || number > high) {
        path.Fail(std::to_string(number) + " is out of range for " + what);
    }
    return number;
}

float ReadFloat(const JsonValue& value, FieldPath& path) {
    switch (value.GetKind()) {
    case JsonValue::Kind::Integer:
        return static_cast<float>(value.AsInteger());
    case JsonValue::Kind::Unsigned:
        return static_cast<float>(value.AsUnsigned());
    case JsonValue::Kind::Float: {
        // Straight from the text: going through a double first would round twice.
        const std::string& text = value.Text();
        float number = 0.0f;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars reports this code for numbers both too large and too small, and the double's
        // size tells them apart: 1e39 is refused, 1e-60 becomes zero with its sign kept.
        if (result.ec == std::errc::result_out_of_range) {
            const double wide = value.AsDouble();
            if (std::fabs(wide) >= 1.0) {
                path.Fail(Printable(text) + " is out of range for a 32-bit float");
            }
            return std::signbit(wide) ? -0.0f : 0.0f; // too small to tell from zero
        }
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            path.Fail("expected a number, got " + Printable(text));
        }
        return number;
    }
    case JsonValue::Kind::String:
        // JSON has no number for these three values, so exactly these spellings are taken as text;
        // any other text, even "1.5", is refused.
        if (value.Text() == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (value.Text() == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (value.Text() == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
        path.Fail("expected a number, got the text \"" + Printable(value.Text()) + "\"");
    default:
        path.Fail(std::string("expected a number, got ") + value.Describe());
    }
}

// The cast is unchecked, so T must be the type that really lies at target.
template <typename T>
void Store(void* target, const T& value) {
    if (target != nullptr) {
        *static_cast<T*>(target) = value;
    }
}

// Where a vector's key puts its component (x, y, z, w), or -1 for any other key.
int ComponentIndex(const std::string& key) {
    if (key.size() != 1) {
        return -1;
    }
    switch (key[0]) {
    case 'x':
        return 0;
    case 'y':
        return 1;
    case 'z':
        return 2;
    case 'w':
        return 3;
    default:
        return -1;
    }
}

// A strict reader refuses any key but the vector's components, before any component is read.
void CheckComponentKeys(const JsonValue& value, size_t count, FieldPath& path) {
    // The quick scan spares good vectors the search through the key list. When it fails, CheckKeys
    // goes over the same allowed keys and throws with the name of the offending one: with a count
    // of 2, "z" has index 2 and is refused.
    const bool known =
        std::all_of(value.Members().begin(), value.Members().end(), [count](const JsonMember& m) {
            const int index = ComponentIndex(m.key);
            return index >= 0 && static_cast<size_t>(index) < count;
        });
    if (known) {
        return;
    }
    if (count == 2) {
        CheckKeys(value, {"x", "y"}, "a vector", path);
    } else if (count == 3) {
        CheckKeys(value, {"x", "y", "z"}, "a vector", path);
    } else {
        CheckKeys(value, {"x", "y", "z", "w"}, "a vector", path);
    }
}

// The components of a vector or quaternion: an object with x, y, z, w as far as it has them.
void ReadComponents(const JsonValue& value, size_t count, float* target, ReadPolicy& policy,
                    FieldPath& path) {
    if (!value.IsObject()) {
        path.Fail(std::string("expected an object with x, y") + (count > 2 ? ", z" : "") +
                  (count > 3 ? ", w" : "") + ", got " + value.Describe());
    }
    if (policy.Strict()) {
        CheckComponentKeys(value, count, path);
    }
    // A component the text leaves out keeps the value target already has. Components are written
    // as consecutive floats from target, so x to w must lie side by side in that order.
    for (const JsonMember& member : value.Members()) {
        const int index = ComponentIndex(member.key);
        if (index >= 0 && static_cast<size_t>(index) < count) {
            path.Push(member.key);
            const float component = ReadFloat(member.value, path);
            if (target != nullptr) {
                target[index] = component;
            }
            path.Pop();
        }
    }
}

void ReadList(const JsonValue& value, const FieldInfo& field, void* target, ReadPolicy& policy,
              FieldPath& path) {
    if (!value.IsArray()) {
        path.Fail(std::string("expected a list, got ") + value.Describe());
    }
    const std::vector<JsonValue>& items = value.Items();
    if (items.size() > kMaxListLength) {
        path.Fail("refused: a list of more than " + std::to_string(kMaxListLength) + " items");
    }
    if (target != nullptr) {
        // A list is replaced whole: it takes the text's length and every item starts from its default.
        field.list.resize(target, 0);
        field.list.resize(target, items.size());
    }
    // Each element's address is asked for after the resize, which may move the storage. With a
    // null target the items are still read, so their errors are found.
    for (size_t i = 0; i < items.size(); ++i) {
        path.Push(i);
        ReadValue(items[i], *field.element, target != nullptr ? field.list.element(target, i) : nullptr,
                  policy, path);
        path.Pop();
    }
}

} // namespace

// Throws in every case, and callers rely on that by going on as if the value were good. The
// message shows the path as it stands, so a segment must be pushed before its value is read and
// popped only afterwards.
void FieldPath::Fail(std::string_view problem) const {
    throw DataError(Describe() + ": " + std::string(problem));
}

std::string FieldPath::Context() const {
    std::string text(source_);
    if (!object_.empty()) {
        text += ": object '" + Printable(object_) + "'";
    }
    if (!component_.empty()) {
        text += ", component " + std::string(component_);
    }
    return text;
}

// Takes the segments past the first kNear, so depth_ must be at least kNear here; when the two are
// equal, the segment goes to slot 0. An existing slot is overwritten rather than added to, so the
// size of deeper_ does not tell the current depth.
void FieldPath::AppendDeeper(const Segment& segment) {
    const size_t at = depth_ - kNear;
    if (at < deeper_.size()) {
        deeper_[at] = segment;
    } else {
        deeper_.push_back(segment);
    }
}

std::string FieldPath::Describe() const {
    std::string text = Context();
    if (depth_ == 0) {
        return text;
    }
    text += ", field '";
    for (size_t i = 0; i < depth_; ++i) {
        const Segment& segment = At(i);
        // An index of 0 or more marks a list item, written in brackets without a dot: the segments
        // items, 2 and count give 'items[2].count'.
        if (segment.index >= 0) {
            text += '[' + std::to_string(segment.index) + ']';
        } else {
            if (i > 0) {
                text += '.';
            }
            text += Printable(segment.name);
        }
    }
    return text + "'";
}

// Fields the text does not mention are left as they are. With a problems list, each bad member
// adds one line and reading goes on; without one, the first error leaves the function. ReadValue
// takes no such list, so a nested record stops at its first bad field.
void ReadFields(const JsonValue& object, const TypeInfo& type, void* owner, ReadPolicy& policy,
                FieldPath& path, std::vector<std::string>* problems) {
    if (!object.IsObject()) {
        path.Fail("expected an object of " + type.name + " fields, got " + object.Describe());
    }
    const std::vector<JsonMember>& members = object.Members();
    const std::vector<const FieldInfo*>& fields = type.AllFields();
    const size_t depth = path.Depth();
    size_t next = 0; // text written by this engine lists the fields in declared order: try the next one first
    for (size_t i = 0; i < members.size(); ++i) {
        const JsonMember& member = members[i];
        path.Push(member.key);
        try {
            const FieldInfo* field = nullptr;
            if (next < fields.size() && fields[next]->name == member.key) {
                field = fields[next++];
            } else if ((field = type.FindField(member.key)) != nullptr) {
                // Continues after the field just found. With fields a, b, c, d and a text of a, c,
                // d: a matches at 0, c misses b and is looked up, next becomes 3, and d matches at
                // once.
                next =
                    static_cast<size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin()) + 1;
            }
            if (field == nullptr) {
                if (policy.Strict()) {
                    path.Fail(type.name + " has no such field");
                }
            } else {
                // A key given twice never gets this far: the JSON reader refuses it.
                ReadValue(member.value, *field, owner != nullptr ? field->address(owner) : nullptr, policy,
                          path);
            }
        } catch (const DataError& error) {
            // The throw skipped the Pops of the levels below. If count in items[2] fails, three
            // segments are still on the path; cutting back to the depth at entry keeps them out of
            // the next member's messages.
            path.Truncate(depth);
            if (problems == nullptr) {
                throw;
            }
            problems->push_back(error.what());
            continue;
        }
        path.Pop();
    }
}

// A non-null target must point at the C++ type that belongs to field.kind; enumerations are
// written as int32_t, so they must have that size.
void ReadValue(const JsonValue& value, const FieldInfo& field, void* target, ReadPolicy& policy,
               FieldPath& path) {
    switch (field.kind) {
    case FieldKind::Bool:
        if (!value.IsBool()) {
            path.Fail(std::string("expected true or false, got ") + value.Describe());
        }
        Store(target, value.AsBool());
        break;
    case FieldKind::Int32:
        Store(target, static_cast<int32_t>(ReadWhole(value, INT32_MIN, INT32_MAX, "a 32-bit integer", path)));
        break;
    case FieldKind::Enum: {
        // Readers downstream switch on the value or index tables with it: nothing outside the range gets in.
        const int64_t number = ReadWhole(value, INT32_MIN, INT32_MAX, "a 32-bit integer", path);
        // With a range of 0 to 3, the number 4 passes as a 32-bit integer and is refused here.
        if (number < field.enumFirst || number > field.enumLast) {
            path.Fail(std::to_string(number) + " is not a value of the field's enumeration (" +
                      std::to_string(field.enumFirst) + " to " + std::to_string(field.enumLast) + ")");
        }
        Store(target, static_cast<int32_t>(number));
        break;
    }
    case FieldKind::UInt32:
        // Only an array goes to the policy; a layer mask given as a number takes the ordinary path
        // below, up to 4294967295.
        if (field.layerMask && value.IsArray()) {
            Store(target, policy.ReadLayerNames(value, path));
            break;
        }
        Store(target,
              static_cast<uint32_t>(ReadWhole(value, 0, UINT32_MAX, "a 32-bit unsigned integer", path)));
        break;
    case FieldKind::Float:
        Store(target, ReadFloat(value, path));
        break;
    case FieldKind::String:
        if (!value.IsString()) {
            path.Fail(std::string("expected text, got ") + value.Describe());
        }
        Store(target, value.Text());
        break;
    case FieldKind::Vec2:
        ReadComponents(value, 2, target != nullptr ? &static_cast<glm::vec2*>(target)->x : nullptr, policy,
                       path);
        break;
    case FieldKind::Vec3:
        ReadComponents(value, 3, target != nullptr ? &static_cast<glm::vec3*>(target)->x : nullptr, policy,
                       path);
        break;
    case FieldKind::Vec4:
        ReadComponents(value, 4, target != nullptr ? &static_cast<glm::vec4*>(target)->x : nullptr, policy,
                       path);
        break;
    case FieldKind::Quat:
        // glm keeps x, y, z, w in that order under GLM_FORCE_XYZW_ONLY.
        static_assert(offsetof(glm::quat, x) == 0 && offsetof(glm::quat, w) == 3 * sizeof(float));
        ReadComponents(value, 4, target != nullptr ? &static_cast<glm::quat*>(target)->x : nullptr, policy,
                       path);
        break;
    case FieldKind::Record: {
        const TypeInfo* record = field.RecordType();
        if (record == nullptr) {
            path.Fail("the field's record type is not registered");
        }
        ReadFields(value, *record, target, policy, path);
        break;
    }
    case FieldKind::List:
        ReadList(value, field, target, policy, path);
        break;
    case FieldKind::Reference:
        policy.ReadReference(value, field, target, path);
        break;
    case FieldKind::CallbackList:
        policy.ReadCallbackList(value, field, target, path);
        break;
    }
}

// Checks the shape only and leaves target untouched, so the field keeps whatever reference it held
// before.
void KeepReferencesPolicy::ReadReference(const JsonValue& value, const FieldInfo&, void*, FieldPath& path) {
    // A reference record names an object of the run that wrote it; it is never resolved into a live object.
    if (!value.IsObject() && !value.IsNull()) {
        path.Fail(std::string("expected a reference record, got ") + value.Describe());
    }
}

// The entries inside the list are not looked at, and the target's own bindings stay as they are.
void KeepReferencesPolicy::ReadCallbackList(const JsonValue& value, const FieldInfo&, void*,
                                            FieldPath& path) {
    // The bindings point at live objects through reference records, which text never resolves.
    if (!value.IsArray()) {
        path.Fail(std::string("expected a list of callback entries, got ") + value.Describe());
    }
}

// The fallback for a policy that brings no layer names of its own. Fail throws, so there is no
// value to return.
uint32_t ReadPolicy::ReadLayerNames(const JsonValue& names, FieldPath& path) {
    (void)names;
    path.Fail("a layer mask is a number here; layer names are read from project files only");
}

// The reference returned is the one value.Text() gives, so the JSON value should outlive its use.
const std::string& TextOf(const JsonValue& value, std::string_view what, FieldPath& path) {
    if (!value.IsString()) {
        path.Fail("expected " + std::string(what) + " as text, got " + value.Describe());
    }
    return value.Text();
}

// Stops at the first unknown key and does not report missing ones. The value's kind is not tested
// here, so callers test it first, as ReadComponents does.
void CheckKeys(const JsonValue& object, std::initializer_list<std::string_view> allowed,
               std::string_view what, FieldPath& path) {
    for (const JsonMember& member : object.Members()) {
        if (std::find(allowed.begin(), allowed.end(), member.key) == allowed.end()) {
            path.Fail("unknown key '" + Printable(member.key) + "' in " + std::string(what));
        }
    }
}

} // namespace engine
