/*
 * Keeps the registered type descriptions in one list shared by the process and finds them by name
 * or by C++ type. Each description points to its base, and the searches for fields and operations,
 * like IsA, follow that chain upwards.
 */
#include "engine/data/TypeRegistry.h"

#include "engine/core/Error.h"

#include <stdexcept>

namespace engine {

namespace detail {
void ThrowArgumentTypeMismatch(const Object& given, const char* expected) {
    throw ArgumentError("'" + given.GetName() + "' is not of the operation's argument type " + expected);
}
} // namespace detail

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    if (Find(info->name) != nullptr || Find(info->type) != nullptr) {
        throw std::logic_error("type " + info->name + " is registered twice");
    }
    // The list owns each description through a pointer, so the reference returned here stays valid
    // when the vector grows.
    types_.push_back(std::move(info));
    return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& info : types_) {
        if (info->name == name) {
            return info.get();
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const auto& info : types_) {
        if (info->type == type) {
            return info.get();
        }
    }
    return nullptr;
}

const TypeInfo* FieldInfo::RecordType() const {
    return TypeRegistry::Instance().Find(type);
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> fields;
    if (base != nullptr) {
        // Fields of the base come first, so the order runs from the root type down. The pointers
        // lead into the ownFields lists and last only while those aren't changed.
        fields = base->AllFields();
    }
    for (const FieldInfo& field : ownFields) {
        fields.push_back(&field);
    }
    return fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : ownFields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    // The base is asked only after the type's own fields, so a field of the same name in the
    // derived type hides the base's.
    return base != nullptr ? base->FindField(fieldName) : nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& operation : ownOperations) {
        if (operation.name == operationName) {
            return &operation;
        }
    }
    return base != nullptr ? base->FindOperation(operationName) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        // Compares addresses, not names; a type counts as being itself.
        if (t == &other) {
            return true;
        }
    }
    return false;
}

} // namespace engine
