/*
 * Answers lookups and conversions on a parsed value, and makes outside text fit to quote in a
 * message. A Float keeps its written text and becomes a double only when AsDouble is called, while
 * the whole-number kinds are cast from their stored integers. Parsing itself is handed on to
 * JsonParser.
 */
#include "engine/data/json/JsonValue.h"

#include "engine/data/json/JsonParser.h"
#include "engine/data/json/Utf8.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

JsonValue JsonValue::Parse(std::string_view text, std::string_view source) {
    return JsonParser::Parse(text, source);
}

// A linear scan in text order, so a key given twice yields its first value. The pointer aims into
// members_ and lives no longer than this value.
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
        // from_chars leaves `number` untouched when out of range, so the text must tell which side
        // was passed: "1e-400" gives 0.0, "-1e400" gives minus infinity.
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
        // Tested on the output before each step, so the result can pass maxShown a little: at 79
        // of 80 bytes a four-byte character still goes in whole, then "..." follows.
        if (out.size() >= maxShown) {
            out += "...";
            break;
        }
        size_t invalid = 0;
        const size_t length = Utf8CharacterLength(text, i, invalid);
        const auto c = static_cast<unsigned char>(text[i]);
        // Ill-formed parts are escaped byte by byte, so every original byte stays visible; a line
        // feed (0x0A) becomes \x0a.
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
