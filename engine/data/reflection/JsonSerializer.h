#pragma once
// The JSON serializer the game's save files and data texts use. ToJson writes an object's or a record's
// serialized fields as one compact object, in declared order (base fields first): integers as integers,
// floats as the shortest text that reads back to the same float (non-finite ones as "NaN", "Infinity",
// "-Infinity"), text with invalid UTF-8 replaced, enumerations as integers, records as objects, lists as
// arrays, and references as {"instanceID":N} (0 when empty or dead).
//
// FromJsonOverwrite replaces the fields whose keys the text holds and leaves the others; unknown keys are
// skipped; references and callback lists keep their values (a reference record names an object of another
// run). A value of the wrong type, malformed text, or text too deep or too large throws DataError naming
// the field, and then nothing has changed.
#include "engine/data/reflection/TypeRegistry.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class JsonSerializer {
public:
    // `value` is a registered record, component or data asset (objects by their dynamic type).
    template <typename T>
    static std::string ToJson(const T& value) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return WriteObject(value);
        } else {
            return WriteRecord(&value, RecordTypeOf(typeid(T)));
        }
    }

    // `source` names the text in errors (the file it came from, say).
    template <typename T>
    static void FromJsonOverwrite(std::string_view text, T& value, std::string_view source = "JSON text") {
        if constexpr (std::is_base_of_v<Object, T>) {
            OverwriteObject(text, value, source);
        } else {
            OverwriteRecord(text, &value, RecordTypeOf(typeid(T)), source);
        }
    }

    static std::string WriteObject(const Object& object);
    static std::string WriteRecord(const void* record, const TypeInfo& type);
    static void OverwriteObject(std::string_view text, Object& object, std::string_view source);
    static void OverwriteRecord(std::string_view text, void* record, const TypeInfo& type,
                                std::string_view source);

private:
    static const TypeInfo& RecordTypeOf(std::type_index type);
    static const TypeInfo& ObjectTypeOf(const Object& object);
};

} // namespace engine
