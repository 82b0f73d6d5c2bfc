#pragma once
// How text becomes a JsonValue. A reader of our own takes well-formed text straight into the document in one
// pass; whatever it does not take goes to the JSON library's parser, whose message (line, column, what was
// expected) the file's author then reads. The two refuse the same texts and build the same documents, which
// the overwrite reader's fuzzer checks on every input.
#include "engine/data/json/JsonValue.h"

#include <string_view>

namespace engine {

class JsonParser {
public:
    // The document; DataError naming `source` for malformed text or text over a limit.
    static JsonValue Parse(std::string_view text, std::string_view source);

    // Our reader alone: false, with `document` in an unspecified state, for anything it does not take
    // (malformed text, a limit passed, a key given twice).
    static bool ReadWellFormed(std::string_view text, JsonValue& document);
    // The library's parser alone, with its messages.
    static JsonValue ParseWithLibrary(std::string_view text, std::string_view source);
};

} // namespace engine
