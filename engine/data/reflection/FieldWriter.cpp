/*
 * Streams serialized fields as JSON by walking the registry's field descriptions and reading each
 * value through an untyped address. WriteFields handles an object or record and calls WriteValue
 * per field; WriteValue calls back into WriteFields for records and into itself for list elements,
 * so nesting follows the data. The chosen reference form is handed down unchanged to wherever an
 * object is named. Text goes to the writer as the walk proceeds, so an exception leaves the
 * enclosing objects and arrays unclosed, and that output must be discarded.
 */
#include "engine/data/reflection/FieldWriter.h"

#include "engine/core/Error.h"
#include "engine/core/SceneObject.h"
#include "engine/data/json/JsonValue.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/reflection/CallbackList.h"

namespace engine {

namespace {

// Reads `count` floats lying next to each other from the first one, so the caller passes the
// address of x and a count of at most 4, the number of key names. A count of 2 gives the keys x
// and y.
void WriteComponents(JsonWriter& writer, const float* components, size_t count) {
    static constexpr std::string_view kNames[] = {"x", "y", "z", "w"};
    writer.BeginObject();
    for (size_t i = 0; i < count; ++i) {
        writer.Key(kNames[i]);
        writer.Float(components[i]);
    }
    writer.EndObject();
}

// A data asset by its name, a prefab's root (or a component on it) by the prefab's name.
void WriteFileReference(JsonWriter& writer, const Object& target) {
    const AssetDatabase& database = AssetDatabase::Current();
    const auto* component = dynamic_cast<const Component*>(&target);
    // A component is named through the object that carries it; its own type is added below under
    // "component".
    const Object* object = component != nullptr ? &component->GetObject() : &target;
    const bool asset = dynamic_cast<const DataAsset*>(&target) != nullptr;
    // A prefab by its file's name, which its root need not carry.
    const auto* root = dynamic_cast<const SceneObject*>(object);
    const std::string* prefab = !asset && root != nullptr ? database.PrefabNameOf(*root) : nullptr;
    // An asset must be the very object the database finds under its name. One that merely shares a
    // file asset's name is refused, as the reference would otherwise read back as a different
    // object.
    if ((asset && database.Find(target.GetName()) != &target) || (!asset && prefab == nullptr)) {
        throw ArgumentError("'" + Printable(target.GetName()) +
                            "' has no name in the project's files: only its data assets and prefabs do");
    }
    writer.BeginObject();
    writer.Key(asset ? "asset" : "prefab");
    writer.String(asset ? target.GetName() : *prefab);
    if (component != nullptr) {
        const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component);
        writer.Key("component");
        writer.String(type != nullptr ? type->name : std::string());
    }
    writer.EndObject();
}

void WriteReference(JsonWriter& writer, const Object* target, ReferenceForm form) {
    // Only these two cases give a JSON null. A run record of an empty reference still becomes an
    // object, {"instanceID":0}.
    if (form == ReferenceForm::Empty || (form == ReferenceForm::File && target == nullptr)) {
        writer.Null();
        return;
    }
    if (form == ReferenceForm::File) {
        WriteFileReference(writer, *target);
        return;
    }
    writer.BeginObject();
    writer.Key("instanceID");
    writer.Int(target != nullptr ? target->GetInstanceID() : 0);
    writer.EndObject();
}

void WriteArgument(JsonWriter& writer, const CallbackArgument& argument, ReferenceForm form) {
    // Without an argument the key itself is left out, rather than written as null.
    if (std::holds_alternative<std::monostate>(argument)) {
        return;
    }
    writer.Key("argument");
    // A bare string marks the dynamic argument, while constants are wrapped in an object, so the
    // constant text "dynamic" stays distinct as {"string":"dynamic"}.
    if (std::holds_alternative<DynamicArgument>(argument)) {
        writer.String("dynamic");
        return;
    }
    // The key records which alternative the variant holds, so an int 1 and a float 1 remain
    // different. An alternative added to the variant needs its own branch here, or it is written
    // as an empty object.
    writer.BeginObject();
    if (const auto* value = std::get_if<bool>(&argument)) {
        writer.Key("bool");
        writer.Bool(*value);
    } else if (const auto* integer = std::get_if<int32_t>(&argument)) {
        writer.Key("int");
        writer.Int(*integer);
    } else if (const auto* number = std::get_if<float>(&argument)) {
        writer.Key("float");
        writer.Float(*number);
    } else if (const auto* text = std::get_if<std::string>(&argument)) {
        writer.Key("string");
        writer.String(*text);
    } else if (const auto* object = std::get_if<Handle<Object>>(&argument)) {
        writer.Key("reference");
        WriteReference(writer, object->Get(), form);
    }
    writer.EndObject();
}

void WriteCallbackList(JsonWriter& writer, const CallbackListBase& list, ReferenceForm form) {
    writer.BeginArray();
    for (const CallbackEntry& entry : list.Entries()) {
        writer.BeginObject();
        writer.Key("target");
        WriteReference(writer, entry.target.Get(), form);
        writer.Key("operation");
        // An entry with no operation is still written, with an empty name, so the array keeps one
        // element per entry in list order.
        writer.String(entry.operation != nullptr ? entry.operation->name : std::string());
        WriteArgument(writer, entry.argument, form);
        writer.EndObject();
    }
    writer.EndArray();
}

} // namespace

void WriteFields(JsonWriter& writer, const TypeInfo& type, const void* owner, ReferenceForm form) {
    writer.BeginObject();
    for (const FieldInfo* field : type.AllFields()) {
        writer.Key(field->name);
        // The address function takes a mutable pointer, hence the cast; the value is only read.
        // For objects `owner` must have been converted from Object*, because a void* carries no
        // type by which to adjust it.
        WriteValue(writer, *field, field->address(const_cast<void*>(owner)), form);
    }
    writer.EndObject();
}

// The field's kind alone decides how the address is interpreted, so a wrong kind would read the
// memory as another type. A kind without a case would leave its key with no value.
void WriteValue(JsonWriter& writer, const FieldInfo& field, const void* value, ReferenceForm form) {
    switch (field.kind) {
    case FieldKind::Bool:
        writer.Bool(*static_cast<const bool*>(value));
        break;
    case FieldKind::Int32:
    // Enumerations are read as int32_t, so their storage must be 32 bits wide.
    case FieldKind::Enum:
        writer.Int(*static_cast<const int32_t*>(value));
        break;
    case FieldKind::UInt32:
        writer.UInt(*static_cast<const uint32_t*>(value));
        break;
    case FieldKind::Float:
        writer.Float(*static_cast<const float*>(value));
        break;
    case FieldKind::String:
        writer.String(*static_cast<const std::string*>(value));
        break;
    case FieldKind::Vec2:
        WriteComponents(writer, &static_cast<const glm::vec2*>(value)->x, 2);
        break;
    case FieldKind::Vec3:
        WriteComponents(writer, &static_cast<const glm::vec3*>(value)->x, 3);
        break;
    case FieldKind::Vec4:
        WriteComponents(writer, &static_cast<const glm::vec4*>(value)->x, 4);
        break;
    case FieldKind::Quat:
        // Relies on glm keeping a quaternion as x, y, z, w in memory; with w stored first, four
        // floats starting at x would run past its end.
        WriteComponents(writer, &static_cast<const glm::quat*>(value)->x, 4);
        break;
    case FieldKind::Record: {
        // The record type is looked up at write time, so a missing registration shows only when
        // such a field is written.
        const TypeInfo* record = field.RecordType();
        if (record == nullptr) {
            throw InvalidOperationError("the record type of field '" + field.name + "' is not registered");
        }
        WriteFields(writer, *record, value, form);
        break;
    }
    case FieldKind::List: {
        writer.BeginArray();
        void* list = const_cast<void*>(value);
        // The list is reached only through its registered size and element functions, and
        // `field.element` describes what each address holds. Elements may themselves be records or
        // lists; an empty list gives [].
        for (size_t i = 0, n = field.list.size(list); i < n; ++i) {
            WriteValue(writer, *field.element, field.list.element(list, i), form);
        }
        writer.EndArray();
        break;
    }
    case FieldKind::Reference:
        WriteReference(writer, field.reference.get(value), form);
        break;
    case FieldKind::CallbackList:
        WriteCallbackList(writer, *field.callbackList(const_cast<void*>(value)), form);
        break;
    }
}

} // namespace engine
