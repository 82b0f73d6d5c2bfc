#pragma once
// Writes JSON text by hand: compact by default (or indented, for files people edit), strings with invalid
// UTF-8 replaced by U+FFFD, and 32-bit floats as the shortest text that reads back to the same float.
// Non-finite floats, which JSON cannot hold as numbers, are written as the strings "NaN", "Infinity" and
// "-Infinity"; the readers accept those strings wherever a float goes.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out, int indent = 0) : out_(&out), indent_(indent) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Float(float value);
    void String(std::string_view text);

private:
    template <typename Integer>
    void Whole(Integer value);
    void Open(char bracket);
    void Close(char bracket);
    void BeforeValue();
    void NewLine();
    void AppendQuoted(std::string_view text);

    std::string* out_;
    int indent_;
    int depth_ = 0;
    bool needComma_ = false;
    bool afterKey_ = false;
};

} // namespace engine
