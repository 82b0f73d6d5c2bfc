#pragma once
// A parsed JSON document as the data readers see it: members in the order of the text, and numbers with the
// text they were written as, so that a 32-bit float reads back to exactly the value that was written.
// Parsing refuses malformed, too deep or too large input with one DataError line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct JsonMember;

class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    // Limits on what any reader accepts; far above any file the game ships.
    static constexpr size_t kMaxTextBytes = 32u << 20;
    static constexpr size_t kMaxDepth = 128;
    static constexpr size_t kMaxValues = 2'000'000;

    // `source` names the text in error messages (a file path, or "JSON text").
    static JsonValue Parse(std::string_view text, std::string_view source);

    // Written out, so that a new value (a list item, a member being read) is built from the initializers
    // below instead of being zero-filled whole first. Defined below JsonMember, which it needs whole.
    JsonValue() noexcept;

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const {
        return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float;
    }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    bool AsBool() const { return boolean_; }
    int64_t AsInteger() const { return integer_; }
    uint64_t AsUnsigned() const { return unsignedInteger_; }
    // A number as a double, whatever the process's locale; beyond a double's range it is an infinity (or a
    // zero of the right sign, for a number too small to tell from zero). 0 for values that are not numbers.
    double AsDouble() const;
    // String: the text. Float: the number exactly as written.
    const std::string& Text() const { return text_; }
    const std::vector<JsonValue>& Items() const { return items_; }
    const std::vector<JsonMember>& Members() const { return members_; }
    // The first member with that key, or null (also for values that are not objects).
    const JsonValue* Find(std::string_view key) const;

    // "a number", "text", "a list"...: what the value is, for error messages.
    const char* Describe() const;

    // The same values in the same order; floats compare by their text.
    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    friend class JsonBuilder;
    friend class JsonTextReader;

    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    int64_t integer_ = 0;
    uint64_t unsignedInteger_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<JsonMember> members_;
};

struct JsonMember {
    // Written out for the same reason as JsonValue's.
    JsonMember() noexcept {}
    JsonMember(std::string key, JsonValue value) noexcept : key(std::move(key)), value(std::move(value)) {}

    std::string key;
    JsonValue value;
    friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

inline JsonValue::JsonValue() noexcept {}

// Text from a file or a key, made safe to quote in a one-line message: control characters and invalid
// UTF-8 are escaped, and text longer than `maxShown` bytes is cut.
std::string Printable(std::string_view text, size_t maxShown = 80);

} // namespace engine
