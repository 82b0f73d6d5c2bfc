#include "engine/data/JsonValue.h"

#include "engine/data/DataError.h"
#include "engine/data/Utf8.h"

#include <nlohmann/json.hpp>

namespace engine {

// Builds the document from nlohmann's SAX events. The parser itself is iterative; the depth limit here keeps
// every recursive reader of the document, and its destructor, on a bounded stack.
class JsonBuilder {
public:
    using json = nlohmann::json;

    JsonValue root;
    std::string error;
    bool refused = false; // a limit was hit, rather than the text being malformed

    bool null() { return Value(JsonValue::Kind::Null) != nullptr; }
    bool boolean(bool value) {
        JsonValue* v = Value(JsonValue::Kind::Bool);
        if (v != nullptr) {
            v->boolean_ = value;
        }
        return v != nullptr;
    }
    bool number_integer(json::number_integer_t value) {
        JsonValue* v = Value(JsonValue::Kind::Integer);
        if (v != nullptr) {
            v->integer_ = value;
        }
        return v != nullptr;
    }
    bool number_unsigned(json::number_unsigned_t value) {
        // Small non-negative numbers are integers too; "unsigned" stays for those beyond int64.
        if (value <= static_cast<uint64_t>(INT64_MAX)) {
            return number_integer(static_cast<int64_t>(value));
        }
        JsonValue* v = Value(JsonValue::Kind::Unsigned);
        if (v != nullptr) {
            v->unsignedInteger_ = value;
        }
        return v != nullptr;
    }
    bool number_float(json::number_float_t, const json::string_t& text) {
        JsonValue* v = Value(JsonValue::Kind::Float);
        if (v != nullptr) {
            v->text_ = text;
        }
        return v != nullptr;
    }
    bool string(json::string_t& value) {
        JsonValue* v = Value(JsonValue::Kind::String);
        if (v != nullptr) {
            v->text_ = std::move(value);
        }
        return v != nullptr;
    }
    bool binary(json::binary_t&) {
        error = "binary values are not JSON text";
        return false;
    }
    bool start_object(std::size_t) { return Open(JsonValue::Kind::Object); }
    bool key(json::string_t& key) {
        stack_.back()->members_.push_back(JsonMember{std::move(key), JsonValue()});
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(JsonValue::Kind::Array); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the library's tag.
        std::string_view what = e.what();
        const size_t tag = what.find("] ");
        error = Printable(tag == std::string_view::npos ? what : what.substr(tag + 2));
        return false;
    }

private:
    // The slot for the next value: the root, the next list item, or the value of the member just keyed.
    JsonValue* Value(JsonValue::Kind kind) {
        if (++values_ > JsonValue::kMaxValues) {
            error = "refused: more than " + std::to_string(JsonValue::kMaxValues) + " values";
            refused = true;
            return nullptr;
        }
        JsonValue* slot;
        if (stack_.empty()) {
            slot = &root;
        } else if (stack_.back()->kind_ == JsonValue::Kind::Array) {
            slot = &stack_.back()->items_.emplace_back();
        } else {
            slot = &stack_.back()->members_.back().value;
        }
        slot->kind_ = kind;
        return slot;
    }
    bool Open(JsonValue::Kind kind) {
        if (stack_.size() >= JsonValue::kMaxDepth) {
            error = "refused: nested deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels";
            refused = true;
            return false;
        }
        JsonValue* container = Value(kind);
        if (container == nullptr) {
            return false;
        }
        stack_.push_back(container);
        return true;
    }

    std::vector<JsonValue*> stack_;
    size_t values_ = 0;
};

JsonValue JsonValue::Parse(std::string_view text, std::string_view source) {
    if (text.size() > kMaxTextBytes) {
        throw DataError(std::string(source) + ": refused: larger than " +
                        std::to_string(kMaxTextBytes >> 20) + " MiB");
    }
    JsonBuilder builder;
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!parsed) {
        throw DataError(std::string(source) + (builder.refused ? ": " : ": malformed JSON: ") +
                        builder.error);
    }
    return std::move(builder.root);
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonMember& member : members_) {
        if (member.key == key) {
            return &member.value;
        }
    }
    return nullptr;
}

const char* JsonValue::Describe() const {
    switch (kind_) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "a boolean";
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Float:
        return "a number";
    case Kind::String:
        return "text";
    case Kind::Array:
        return "a list";
    case Kind::Object:
        return "an object";
    }
    return "a value";
}

std::string Printable(std::string_view text) {
    constexpr size_t kMaxShown = 80;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (out.size() >= kMaxShown) {
            out += "...";
            break;
        }
        size_t invalid = 0;
        const size_t length = Utf8CharacterLength(text, i, invalid);
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 0 || c < 0x20 || c == 0x7F) {
            static const char* const hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace engine
