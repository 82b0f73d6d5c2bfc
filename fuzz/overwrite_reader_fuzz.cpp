// Arbitrary text into the serializer's overwrite reader. A refused text must leave the object as it was;
// an accepted one must write, read and write again to the same text. Our JSON reader and the library's
// parser must take and refuse the same texts, and build the same documents.
#include "DataTestTypes.h"
#include "engine/core/Log.h"
#include "engine/data/json/DataError.h"
#include "engine/data/json/JsonParser.h"
#include "engine/data/reflection/JsonSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
    datatest::RegisterTypes();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonValue ours;
    const bool read = engine::JsonParser::ReadWellFormed(text, ours);
    try {
        const engine::JsonValue library = engine::JsonParser::ParseWithLibrary(text, "fuzz.json");
        if (!read || !(ours == library)) {
            std::abort(); // the library takes what our reader refuses, or reads it otherwise
        }
    } catch (const engine::DataError&) {
        if (read) {
            std::abort(); // our reader takes what the library refuses
        }
    }
    datatest::DerivedAsset asset;
    asset.bands.resize(2);
    asset.title = "before";
    const std::string before = engine::JsonSerializer::ToJson(asset);
    try {
        engine::JsonSerializer::FromJsonOverwrite(text, asset);
    } catch (const engine::DataError&) {
        if (engine::JsonSerializer::ToJson(asset) != before) {
            std::abort(); // a failed read changed the object
        }
        return 0;
    }
    const std::string first = engine::JsonSerializer::ToJson(asset);
    datatest::DerivedAsset copy;
    engine::JsonSerializer::FromJsonOverwrite(first, copy); // the writer's own text always reads
    if (engine::JsonSerializer::ToJson(copy) != first) {
        std::abort(); // the round trip changed the text
    }
    return 0;
}
