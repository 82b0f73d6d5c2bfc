#include "engine/data/JsonValue.h"

#include "engine/data/DataError.h"
#include "engine/data/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace engine {

namespace {

// The library's message whole, since its cause comes last ("...; last read: '<token>'; expected ..."); only
// the token read from the file, which may be a whole long string, is cut. Raw bytes are escaped throughout.
std::string WholeMessage(std::string_view message) {
    constexpr size_t kWhole = std::numeric_limits<size_t>::max();
    constexpr std::string_view kToken = "; last read: '";
    const size_t start = message.find(kToken);
    if (start == std::string_view::npos) {
        return Printable(message, kWhole);
    }
    const size_t tokenStart = start + kToken.size();
    size_t tokenEnd = message.rfind("'; expected ");
    if (tokenEnd == std::string_view::npos || tokenEnd < tokenStart) {
        tokenEnd = message.ends_with('\'') ? message.size() - 1 : message.size();
    }
    const std::string_view head = message.substr(0, tokenStart);
    const std::string_view token = message.substr(tokenStart, tokenEnd - tokenStart);
    const std::string_view tail = message.substr(tokenEnd);
    return Printable(head, kWhole) + Printable(token) + Printable(tail, kWhole);
}

} // namespace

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
        // One key, one meaning: a second copy would silently lose to the first in every reader.
        if (IsDuplicate(key)) {
            error = "the key '" + Printable(key) + "' is given twice in " + OpenObjectPath();
            refused = true;
            return false;
        }
        stack_.back()->members_.push_back(JsonMember{std::move(key), JsonValue()});
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        seenKeys_.pop_back();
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
        error = WholeMessage(tag == std::string_view::npos ? what : what.substr(tag + 2));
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
        if (kind == JsonValue::Kind::Object) {
            container->members_.reserve(4); // a vector's worth, and fewer moves for larger objects
            seenKeys_.emplace_back();
        }
        stack_.push_back(container);
        return true;
    }

    // Small objects are searched; large ones keep a set of their keys, so that no object costs n squared.
    bool IsDuplicate(const std::string& key) {
        constexpr size_t kSearched = 32;
        const std::vector<JsonMember>& members = stack_.back()->members_;
        std::unique_ptr<std::unordered_set<std::string>>& seen = seenKeys_.back();
        if (seen == nullptr) {
            const bool found = std::any_of(members.begin(), members.end(),
                                           [&](const JsonMember& member) { return member.key == key; });
            if (found || members.size() < kSearched) {
                return found;
            }
            seen = std::make_unique<std::unordered_set<std::string>>();
            for (const JsonMember& member : members) {
                seen->insert(member.key);
            }
        }
        return !seen->insert(key).second;
    }

    // Where the object being read sits: "the top-level object" or "the object at 'fields.changed[0]'".
    std::string OpenObjectPath() const {
        std::string path;
        for (size_t i = 1; i < stack_.size(); ++i) {
            const JsonValue& parent = *stack_[i - 1];
            if (parent.kind_ == JsonValue::Kind::Array) {
                path += '[' + std::to_string(parent.items_.size() - 1) + ']';
            } else {
                path += (path.empty() ? "" : ".") + Printable(parent.members_.back().key);
            }
        }
        return path.empty() ? "the top-level object" : "the object at '" + path + "'";
    }

    std::vector<JsonValue*> stack_;
    std::vector<std::unique_ptr<std::unordered_set<std::string>>> seenKeys_; // one per open object
    size_t values_ = 0;
};

JsonValue JsonValue::Parse(std::string_view text, std::string_view source) {
    if (text.size() > kMaxTextBytes) {
        throw DataError(std::string(source) + ": refused: larger than " +
                        std::to_string(kMaxTextBytes >> 20) + " MiB");
    }
    // The library's lexer takes a NUL byte for the end of the input and would silently drop what follows.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const size_t lineStart = text.rfind('\n', nul);
        const size_t line =
            static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n')) + 1;
        const size_t column = nul - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        throw DataError(std::string(source) + ": malformed JSON: a NUL byte at line " + std::to_string(line) +
                        ", column " + std::to_string(column));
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

double JsonValue::AsDouble() const {
    switch (kind_) {
    case Kind::Integer:
        return static_cast<double>(integer_);
    case Kind::Unsigned:
        return static_cast<double>(unsignedInteger_);
    case Kind::Float: {
        double number = 0.0;
        const auto result = std::from_chars(text_.data(), text_.data() + text_.size(), number);
        if (result.ec == std::errc::result_out_of_range) {
            // Beyond a double either way: a negative exponent means too small, else too large.
            const size_t exponent = text_.find_first_of("eE");
            const bool tiny =
                exponent != std::string::npos && exponent + 1 < text_.size() && text_[exponent + 1] == '-';
            return std::copysign(tiny ? 0.0 : std::numeric_limits<double>::infinity(),
                                 text_[0] == '-' ? -1.0 : 1.0);
        }
        return number;
    }
    default:
        return 0.0;
    }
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

std::string Printable(std::string_view text, size_t maxShown) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (out.size() >= maxShown) {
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
