/*
 * Appends JSON text piece by piece to the string behind out_. Values and keys go through
 * BeforeValue, which writes the comma and line break they need, and then leave needComma_ and
 * afterKey_ set for what follows. The caller keeps the order: Begin and End calls pair up, and
 * inside an object one value follows each Key. Value walks a whole JsonValue tree through these
 * same calls, recursing once per nesting level.
 */
#include "engine/data/JsonWriter.h"

#include "engine/data/JsonValue.h"
#include "engine/data/Utf8.h"

#include <charconv>
#include <cmath>

namespace engine {

void JsonWriter::BeforeValue() {
    // The key has already written the comma and line break for this pair, so its value stays on
    // the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needComma_) {
        *out_ += ',';
    }
    NewLine();
}

void JsonWriter::NewLine() {
    // An indent of 0 gives compact text, and depth 0 adds no break, so the output doesn't start
    // with an empty line. With indent 2 at depth 2, a line starts with 4 spaces.
    if (indent_ > 0 && depth_ > 0) {
        *out_ += '\n';
        out_->append(static_cast<size_t>(depth_ * indent_), ' ');
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    *out_ += '{';
    ++depth_;
    needComma_ = false;
}

void JsonWriter::EndObject() {
    // needComma_ is still false only if nothing was written since the opening brace; an empty
    // object then stays on one line as {}.
    const bool empty = !needComma_;
    // Lowered before NewLine, so that the closing brace lines up with the line that opened the
    // object.
    --depth_;
    if (!empty) {
        NewLine();
    }
    *out_ += '}';
    // The closed object is itself a value of its parent, so the parent's state is known without a
    // stack.
    needComma_ = true;
}

void JsonWriter::BeginArray() {
    BeforeValue();
    *out_ += '[';
    ++depth_;
    needComma_ = false;
}

void JsonWriter::EndArray() {
    const bool empty = !needComma_;
    --depth_;
    if (!empty) {
        NewLine();
    }
    *out_ += ']';
    needComma_ = true;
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

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    // The longest 64-bit values take 20 characters, sign included, so the conversion always fits
    // and its error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_->append(buffer, result.ptr);
    needComma_ = true;
}

void JsonWriter::UInt(uint64_t value) {
    BeforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_->append(buffer, result.ptr);
    needComma_ = true;
}

void JsonWriter::Float(float value) {
    // JSON has no number for NaN or the infinities, so they become strings. These branches return
    // before BeforeValue because String calls it itself; a second call could write a second comma.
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
        // Without a precision, to_chars gives the shortest text that reads back as the same float,
        // whatever the locale: 0.1f becomes 0.1.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_->append(buffer, result.ptr);
    }
    needComma_ = true;
}

// The text goes out unquoted and unchecked, so it must already be a valid JSON number.
void JsonWriter::RawNumber(std::string_view text) {
    BeforeValue();
    out_->append(text);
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
        const auto c = static_cast<unsigned char>(text[i]);
        size_t invalid = 0;
        const size_t length = Utf8CharacterLength(text, i, invalid);
        // Length 0 marks ill-formed bytes; invalid then says how many to skip, and must be above 0
        // for the loop to advance.
        if (length == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD for each ill-formed part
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
        } else if (c < 0x20) {
            static const char* const hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        i += length;
    }
    out += '"';
}

void JsonWriter::Value(const JsonValue& value) {
    switch (value.GetKind()) {
    case JsonValue::Kind::Null:
        Null();
        break;
    case JsonValue::Kind::Bool:
        Bool(value.AsBool());
        break;
    case JsonValue::Kind::Integer:
        Int(value.AsInteger());
        break;
    case JsonValue::Kind::Unsigned:
        UInt(value.AsUnsigned());
        break;
    case JsonValue::Kind::Float:
        // Written from its text rather than through Float, so no conversion here can change its
        // digits.
        RawNumber(value.Text());
        break;
    case JsonValue::Kind::String:
        String(value.Text());
        break;
    case JsonValue::Kind::Array:
        BeginArray();
        for (const JsonValue& item : value.Items()) {
            Value(item);
        }
        EndArray();
        break;
    case JsonValue::Kind::Object:
        BeginObject();
        for (const JsonMember& member : value.Members()) {
            Key(member.key);
            Value(member.value);
        }
        EndObject();
        break;
    }
}

} // namespace engine
