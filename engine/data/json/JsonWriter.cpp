/*
 * Appends JSON text to the caller's string as the calls come in, with no tree in between. Each
 * value or key first passes through BeforeValue, which settles the comma and line break from two
 * flags and the depth, and then leaves the flags ready for its successor. Nesting is not checked:
 * the caller must pair each Begin with its End and follow each Key with one value. The string must
 * outlive the writer, which holds only a pointer to it.
 */
#include "engine/data/json/JsonWriter.h"

#include "engine/data/json/Utf8.h"

#include <charconv>
#include <cmath>

namespace engine {

// A value right after a key gets neither comma nor line break, because Key already wrote both
// ahead of the key itself.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needComma_) {
        *out_ += ',';
    }
    if (depth_ > 0) {
        NewLine();
    }
}

void JsonWriter::NewLine() {
    if (indent_ > 0) {
        *out_ += '\n';
        out_->append(static_cast<size_t>(depth_ * indent_), ' ');
    }
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    *out_ += bracket;
    ++depth_;
    needComma_ = false;
}

void JsonWriter::Close(char bracket) {
    // needComma_ is still false only if nothing was written since Open, so an empty list stays
    // "[]" even when indenting. The depth drops before NewLine so that the bracket lines up with
    // the line that opened it.
    const bool empty = !needComma_;
    --depth_;
    if (!empty) {
        NewLine();
    }
    *out_ += bracket;
    needComma_ = true;
}

void JsonWriter::BeginObject() {
    Open('{');
}
void JsonWriter::EndObject() {
    Close('}');
}
void JsonWriter::BeginArray() {
    Open('[');
}
void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(key);
    *out_ += indent_ > 0 ? ": " : ":";
    afterKey_ = true;
    needComma_ = false;
}

void JsonWriter::Null() {
    BeforeValue();
    *out_ += "null";
    needComma_ = true;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    *out_ += value ? "true" : "false";
    needComma_ = true;
}

template <typename Integer>
void JsonWriter::Whole(Integer value) {
    BeforeValue();
    // The longest 64-bit values, signed or unsigned, take 20 characters. to_chars adds no
    // terminator, hence the append up to result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_->append(buffer, result.ptr);
    needComma_ = true;
}

void JsonWriter::Int(int64_t value) {
    Whole(value);
}

void JsonWriter::UInt(uint64_t value) {
    Whole(value);
}

void JsonWriter::Float(float value) {
    // The non-finite cases leave before BeforeValue, since String calls it itself; a second call
    // would add a stray comma.
    if (std::isnan(value)) {
        String("NaN");
        return;
    }
    if (std::isinf(value)) {
        String(value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    BeforeValue();
    if (value == 0.0f && std::signbit(value)) {
        // "-0" would read back as the integer 0 and lose its sign.
        *out_ += "-0.0";
    } else {
        char buffer[32];
        // Converted as a float, not widened first: 0.1f gives "0.1" rather than the long digits of
        // its double.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_->append(buffer, result.ptr);
    }
    needComma_ = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendQuoted(text);
    needComma_ = true;
}

void JsonWriter::AppendQuoted(std::string_view text) {
    std::string& out = *out_;
    out += '"';
    for (size_t i = 0; i < text.size();) {
        // Plain ASCII goes out in one piece; names and most texts are nothing else.
        size_t plain = i;
        // The casts matter where char is signed: bytes from 0x80 up would otherwise compare as
        // negative.
        while (plain < text.size() && static_cast<unsigned char>(text[plain]) >= 0x20 &&
               static_cast<unsigned char>(text[plain]) < 0x80 && text[plain] != '"' && text[plain] != '\\') {
            ++plain;
        }
        if (plain > i) {
            out.append(text.substr(i, plain - i));
            i = plain;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        size_t invalid = 0;
        const size_t length = Utf8CharacterLength(text, i, invalid);
        if (length == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD for each ill-formed part
            // Skips the whole ill-formed part, so E2 82 before a quote gives one U+FFFD and the
            // quote is then escaped as usual.
            i += invalid;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            static const char* const hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        i += length;
    }
    out += '"';
}

} // namespace engine
