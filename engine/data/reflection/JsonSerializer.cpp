/*
 * Turns whole objects and records into JSON text and back, leaving the field work to WriteFields
 * and ReadFields. The public entry points settle the type description and reduce the value to an
 * untyped pointer, then share one write path and one overwrite path. Overwriting parses the text
 * once and walks it twice, first without a target and then with it.
 */
#include "engine/data/reflection/JsonSerializer.h"

#include "engine/core/Error.h"
#include "engine/data/json/JsonValue.h"
#include "engine/data/reflection/FieldReader.h"
#include "engine/data/reflection/FieldWriter.h"

namespace engine {

namespace {

void Overwrite(std::string_view text, void* owner, const TypeInfo& type, std::string_view source) {
    const JsonValue document = JsonValue::Parse(text, source);
    KeepReferencesPolicy policy;
    FieldPath path(source);
    // Check everything first, so that a bad value leaves the target as it was.
    ReadFields(document, type, nullptr, policy, path);
    // Repeats the walk with the same document, type and policy, so a value that would be refused
    // has already thrown above, before the first write.
    ReadFields(document, type, owner, policy, path);
}

std::string Write(const void* owner, const TypeInfo& type) {
    std::string text;
    text.reserve(256);
    JsonWriter writer(text);
    WriteFields(writer, type, owner, ReferenceForm::RunRecord);
    return text;
}

} // namespace

const TypeInfo& JsonSerializer::RecordTypeOf(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // Being registered is not enough: a component or asset type found here is refused too, since
    // it must go through the Object functions.
    if (info == nullptr || info->category != TypeCategory::Record) {
        throw ArgumentError(std::string("type ") + type.name() + " is not a registered record");
    }
    return *info;
}

const TypeInfo& JsonSerializer::ObjectTypeOf(const Object& object) {
    const TypeInfo* info = TypeRegistry::Instance().TypeOf(object);
    if (info == nullptr) {
        throw ArgumentError("'" + object.GetName() + "' is of a type that is not registered");
    }
    return *info;
}

std::string JsonSerializer::WriteObject(const Object& object) {
    // The pointer becomes void* from Object*, not from the derived class, because the field
    // addresses are worked out from that base; the two may differ under multiple inheritance.
    return Write(static_cast<const void*>(&object), ObjectTypeOf(object));
}

std::string JsonSerializer::WriteRecord(const void* record, const TypeInfo& type) {
    // Nothing checks that `record` really is of `type`; the caller must pair them.
    return Write(record, type);
}

void JsonSerializer::OverwriteObject(std::string_view text, Object& object, std::string_view source) {
    Overwrite(text, static_cast<void*>(&object), ObjectTypeOf(object), source);
}

void JsonSerializer::OverwriteRecord(std::string_view text, void* record, const TypeInfo& type,
                                     std::string_view source) {
    Overwrite(text, record, type, source);
}

} // namespace engine
