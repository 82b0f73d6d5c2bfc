#include "engine/data/json/JsonParser.h"

#include "engine/data/json/DataError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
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

// Our reader: one pass over the text, each value built where it stays in the document. It takes exactly
// the grammar the library takes (a UTF-8 byte order mark, strict JSON, UTF-8 checked as the library checks
// it, numbers classified as the library classifies them), and gives up on anything else.
class JsonTextReader {
public:
    explicit JsonTextReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool ReadDocument(JsonValue& document) {
        if (Remaining() >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) {
            at_ += 3;
        }
        SkipSpace();
        if (!ReadValue(document, 0)) {
            return false;
        }
        SkipSpace();
        return at_ == end_;
    }

private:
    size_t Remaining() const { return static_cast<size_t>(end_ - at_); }

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    bool ReadValue(JsonValue& value, size_t depth) {
        if (at_ == end_ || ++values_ > JsonValue::kMaxValues) {
            return false;
        }
        switch (*at_) {
        case '{':
            return depth < JsonValue::kMaxDepth && ReadObject(value, depth);
        case '[':
            return depth < JsonValue::kMaxDepth && ReadArray(value, depth);
        case '"':
            value.kind_ = JsonValue::Kind::String;
            return ReadString(value.text_);
        case 't':
            value.kind_ = JsonValue::Kind::Bool;
            value.boolean_ = true;
            return ReadWord("true");
        case 'f':
            value.kind_ = JsonValue::Kind::Bool;
            return ReadWord("false");
        case 'n':
            return ReadWord("null");
        default:
            return ReadNumber(value);
        }
    }

    bool ReadWord(std::string_view word) {
        if (Remaining() < word.size() || std::memcmp(at_, word.data(), word.size()) != 0) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // After an opening bracket: true, past the closing one, when the container is empty.
    bool ClosesAtOnce(char close) {
        ++at_;
        SkipSpace();
        if (at_ != end_ && *at_ == close) {
            ++at_;
            return true;
        }
        return false;
    }
    enum class After { Close, Comma, Malformed };
    // After an item of a container: its closing bracket, or a comma and the space after it.
    After ReadSeparator(char close) {
        SkipSpace();
        if (at_ == end_) {
            return After::Malformed;
        }
        if (*at_ == close) {
            ++at_;
            return After::Close;
        }
        if (*at_ != ',') {
            return After::Malformed;
        }
        ++at_;
        SkipSpace();
        return After::Comma;
    }

    bool ReadObject(JsonValue& value, size_t depth) {
        value.kind_ = JsonValue::Kind::Object;
        if (ClosesAtOnce('}')) {
            return true;
        }
        std::vector<JsonMember>& members = value.members_;
        members.reserve(4);
        for (;;) {
            if (at_ == end_ || *at_ != '"') {
                return false;
            }
            JsonMember& member = members.emplace_back();
            if (!ReadString(member.key) || !IsNewKey(members)) {
                return false;
            }
            SkipSpace();
            if (at_ == end_ || *at_ != ':') {
                return false;
            }
            ++at_;
            SkipSpace();
            if (!ReadValue(member.value, depth + 1)) {
                return false;
            }
            switch (ReadSeparator('}')) {
            case After::Close:
                return members.size() <= kSearched || NoKeyTwice(members);
            case After::Comma:
                break;
            case After::Malformed:
                return false;
            }
        }
    }

    // Small objects are searched as each key comes; large ones are sorted once, when they are complete.
    static constexpr size_t kSearched = 32;
    static bool IsNewKey(const std::vector<JsonMember>& members) {
        if (members.size() > kSearched) {
            return true;
        }
        const std::string& key = members.back().key;
        return std::none_of(members.begin(), members.end() - 1,
                            [&](const JsonMember& member) { return member.key == key; });
    }
    static bool NoKeyTwice(const std::vector<JsonMember>& members) {
        std::vector<std::string_view> keys;
        keys.reserve(members.size());
        for (const JsonMember& member : members) {
            keys.emplace_back(member.key);
        }
        std::sort(keys.begin(), keys.end());
        return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
    }

    bool ReadArray(JsonValue& value, size_t depth) {
        value.kind_ = JsonValue::Kind::Array;
        if (ClosesAtOnce(']')) {
            return true;
        }
        for (;;) {
            if (!ReadValue(value.items_.emplace_back(), depth + 1)) {
                return false;
            }
            switch (ReadSeparator(']')) {
            case After::Close:
                return true;
            case After::Comma:
                break;
            case After::Malformed:
                return false;
            }
        }
    }

    // After the opening quote is seen: runs of plain characters are copied at once.
    bool ReadString(std::string& out) {
        ++at_;
        for (;;) {
            const char* run = at_;
            while (at_ != end_ && IsPlain(static_cast<unsigned char>(*at_))) {
                ++at_;
            }
            out.append(run, static_cast<size_t>(at_ - run));
            if (at_ == end_) {
                return false;
            }
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!ReadEscape(out)) {
                    return false;
                }
            } else if (c < 0x80 || !ReadUtf8(out)) {
                return false; // a control character, or a byte that is not UTF-8
            }
        }
    }
    // Bytes a string copies as they are: printable ASCII but the quote and the backslash. A table, since the
    // test runs on every byte of every string of the project.
    static bool IsPlain(unsigned char c) {
        static constexpr auto kPlain = [] {
            std::array<bool, 256> plain{};
            for (int b = 0x20; b < 0x80; ++b) {
                plain[static_cast<size_t>(b)] = b != '"' && b != '\\';
            }
            return plain;
        }();
        return kPlain[c];
    }

    // The sequences RFC 3629 allows, byte by byte, as the library checks them.
    bool ReadUtf8(std::string& out) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(at_);
        const auto lead = bytes[0];
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (Remaining() < length || bytes[1] < low || bytes[1] > high) {
            return false;
        }
        for (size_t i = 2; i < length; ++i) {
            if (bytes[i] < 0x80 || bytes[i] > 0xBF) {
                return false;
            }
        }
        out.append(at_, length);
        at_ += length;
        return true;
    }

    bool ReadEscape(std::string& out) {
        if (Remaining() < 2) {
            return false;
        }
        const char kind = at_[1];
        at_ += 2;
        switch (kind) {
        case '"':
        case '\\':
        case '/':
            out += kind;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            return ReadCodePoint(out);
        default:
            return false;
        }
    }

    // After "\u": four hex digits, and for a high surrogate a second "\u" escape with its low half.
    bool ReadCodePoint(std::string& out) {
        uint32_t point = 0;
        if (!ReadHex4(point) || (point >= 0xDC00 && point <= 0xDFFF)) {
            return false;
        }
        if (point >= 0xD800 && point <= 0xDBFF) {
            uint32_t low = 0;
            if (Remaining() < 2 || at_[0] != '\\' || at_[1] != 'u') {
                return false;
            }
            at_ += 2;
            if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, point);
        return true;
    }
    bool ReadHex4(uint32_t& point) {
        if (Remaining() < 4) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            uint32_t digit;
            if (c >= '0' && c <= '9') {
                digit = static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<uint32_t>(c - 'A' + 10);
            } else {
                return false;
            }
            point = point * 16 + digit;
        }
        return true;
    }
    static void AppendUtf8(std::string& out, uint32_t point) {
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. A whole number is an integer when it fits 64 bits
    // (signed when negative), else a float; a float keeps its text, and one beyond a double is refused.
    bool ReadNumber(JsonValue& value) {
        const char* start = at_;
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) {
            ++at_;
        }
        if (at_ == end_ || !IsDigit(*at_)) {
            return false;
        }
        if (*at_ == '0') {
            ++at_;
        } else {
            SkipDigits();
        }
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !IsDigit(*at_)) {
                return false;
            }
            SkipDigits();
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) {
                ++at_;
            }
            if (at_ == end_ || !IsDigit(*at_)) {
                return false;
            }
            SkipDigits();
        }
        if (whole && ReadWhole(start, negative, value)) {
            return true;
        }
        if (!FitsDouble(start)) {
            return false;
        }
        value.kind_ = JsonValue::Kind::Float;
        value.text_.assign(start, at_);
        return true;
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    void SkipDigits() {
        while (at_ != end_ && IsDigit(*at_)) {
            ++at_;
        }
    }
    bool ReadWhole(const char* start, bool negative, JsonValue& value) const {
        if (negative) {
            int64_t number = 0;
            const auto result = std::from_chars(start, at_, number);
            if (result.ec != std::errc() || result.ptr != at_) {
                return false;
            }
            value.kind_ = JsonValue::Kind::Integer;
            value.integer_ = number;
            return true;
        }
        uint64_t number = 0;
        const auto result = std::from_chars(start, at_, number);
        if (result.ec != std::errc() || result.ptr != at_) {
            return false;
        }
        if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            value.kind_ = JsonValue::Kind::Integer;
            value.integer_ = static_cast<int64_t>(number);
        } else {
            value.kind_ = JsonValue::Kind::Unsigned;
            value.unsignedInteger_ = number;
        }
        return true;
    }
    // The library refuses a number that overflows a double; one too small to tell from zero reads as zero.
    bool FitsDouble(const char* start) const {
        double number = 0.0;
        const auto result = std::from_chars(start, at_, number);
        if (result.ec == std::errc()) {
            return std::isfinite(number);
        }
        // Out of range one way or the other: the C library tells which, in the C locale whatever the
        // process's.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string text(start, at_);
        return std::isfinite(strtod_l(text.c_str(), nullptr, c));
    }

    const char* at_;
    const char* end_;
    size_t values_ = 0;
};

JsonValue JsonParser::Parse(std::string_view text, std::string_view source) {
    if (text.size() > JsonValue::kMaxTextBytes) {
        throw DataError(std::string(source) + ": refused: larger than " +
                        std::to_string(JsonValue::kMaxTextBytes >> 20) + " MiB");
    }
    JsonValue document;
    if (ReadWellFormed(text, document)) {
        return document;
    }
    return ParseWithLibrary(text, source);
}

bool JsonParser::ReadWellFormed(std::string_view text, JsonValue& document) {
    return JsonTextReader(text).ReadDocument(document);
}

JsonValue JsonParser::ParseWithLibrary(std::string_view text, std::string_view source) {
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

} // namespace engine
