#pragma once
// Writes serialized fields through the type registry, in declared order with base fields first.
#include "engine/data/json/JsonWriter.h"
#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

enum class ReferenceForm {
    RunRecord, // {"instanceID":N}, valid for the run that wrote it (save files, the serializer)
    Empty,     // null, as a new asset file starts (authoring)
    File,      // {"asset": name} or {"prefab": name} (with "component"), as project files name them; anything
               // else has no such name and is an ArgumentError
};

// `owner` is the object (as Object*) or the record.
void WriteFields(JsonWriter& writer, const TypeInfo& type, const void* owner, ReferenceForm form);
void WriteValue(JsonWriter& writer, const FieldInfo& field, const void* value, ReferenceForm form);

} // namespace engine
