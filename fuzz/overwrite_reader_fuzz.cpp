// Arbitrary text into the serializer's overwrite reader. A refused text must leave the object as it was;
// an accepted one must write, read and write again to the same text.
#include "FuzzTypes.h"

#include "engine/data/DataError.h"
#include "engine/data/JsonSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RegisterTypes();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::Gem gem;
    gem.bands.resize(2);
    gem.title = "before";
    const std::string before = engine::JsonSerializer::ToJson(gem);
    try {
        engine::JsonSerializer::FromJsonOverwrite(text, gem);
    } catch (const engine::DataError&) {
        if (engine::JsonSerializer::ToJson(gem) != before) {
            std::abort(); // a failed read changed the object
        }
        return 0;
    }
    const std::string first = engine::JsonSerializer::ToJson(gem);
    fuzz::Gem copy;
    engine::JsonSerializer::FromJsonOverwrite(first, copy); // the writer's own text always reads
    if (engine::JsonSerializer::ToJson(copy) != first) {
        std::abort(); // the round trip changed the text
    }
    return 0;
}
