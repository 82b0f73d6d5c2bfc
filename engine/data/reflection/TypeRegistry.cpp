/*
 * Keeps the table of registered types and answers lookups by name, by C++ type and along a type's
 * chain of bases. Add holds each TypeInfo through a unique_ptr, so the raw pointers in the two
 * indexes stay good when the vector of owners grows. A process-wide counter, raised for each added
 * type or field, tells a type's cached field list when to rebuild. The throwing helpers serve the
 * argument conversion templates in the header.
 */
#include "engine/data/reflection/TypeRegistry.h"

#include "engine/core/Error.h"

#include <stdexcept>

namespace engine {

namespace {
// Starts at 1 while a TypeInfo's cached version starts at 0, so the first AllFields call builds
// the list.
uint64_t g_version = 1;
} // namespace

namespace detail {
void ThrowArgumentTypeMismatch(const Object& given, const char* expected) {
    throw ArgumentError("'" + given.GetName() + "' is not of the operation's argument type " + expected);
}

void ThrowEnumArgumentOutOfRange(int32_t given, int32_t first, int32_t last) {
    throw ArgumentError(std::to_string(given) + " is not a value of the operation's enumeration (" +
                        std::to_string(first) + " to " + std::to_string(last) + ")");
}

void ThrowMissingArgument(std::type_index expected) {
    // A type that is not registered falls back to the name the compiler gives it, which may not be
    // readable.
    const TypeInfo* type = TypeRegistry::Instance().Find(expected);
    const std::string name = type != nullptr ? type->name : expected.name();
    throw MissingReferenceError("the operation needs a " + name +
                                ", but its argument is not set or was destroyed");
}
} // namespace detail

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

uint64_t TypeRegistry::Version() {
    return g_version;
}

void TypeRegistry::MarkChanged() {
    ++g_version;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Both keys are tested before anything is stored, so a refused type leaves the registry as it
    // was.
    if (Find(info->name) != nullptr || Find(info->type) != nullptr) {
        throw std::logic_error("type " + info->name + " is registered twice");
    }
    types_.push_back(std::move(info));
    TypeInfo& added = *types_.back();
    byName_.emplace(added.name, &added);
    byType_.emplace(added.type, &added);
    MarkChanged();
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    // The map has no hash for views, so the name is copied into a string for the lookup.
    const auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const TypeInfo* FieldInfo::RecordType() const {
    // Only a found type is kept. A null result is looked up again next time, so a record type
    // registered later is still found.
    if (recordType_ == nullptr) {
        recordType_ = TypeRegistry::Instance().Find(type);
    }
    return recordType_;
}

const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
    // The list points into ownFields, whose elements move when that vector grows. Adding a field
    // raises the version, so the next call rebuilds the list.
    if (allFieldsVersion_ != TypeRegistry::Version()) {
        allFields_.clear();
        if (base != nullptr) {
            allFields_ = base->AllFields();
        }
        for (const FieldInfo& field : ownFields) {
            allFields_.push_back(&field);
        }
        allFieldsVersion_ = TypeRegistry::Version();
    }
    return allFields_;
}

// Climbs from this type to its bases, so a field hides a base's field of the same name here,
// although AllFields lists both.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const FieldInfo& field : t->ownFields) {
            if (field.name == fieldName) {
                return &field;
            }
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const OperationInfo& operation : t->ownOperations) {
            if (operation.name == operationName) {
                return &operation;
            }
        }
    }
    return nullptr;
}

// A subclass's operation hides its base's only if the kind matches too: with a Bool SetValue here
// and an Object one in the base, asking for Object finds the base's.
const OperationInfo* TypeInfo::FindOperation(std::string_view operationName, ArgumentKind argument) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const OperationInfo& operation : t->ownOperations) {
            if (operation.name == operationName && operation.argument == argument) {
                return &operation;
            }
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    return IsA(other.type);
}

bool TypeInfo::IsA(std::type_index other) const {
    // The engine's roots hold whether or not a subclass named them as its registered base.
    if (other == typeid(Object)) {
        return category != TypeCategory::Record;
    }
    if (other == typeid(Component)) {
        return category == TypeCategory::Component;
    }
    if (other == typeid(DataAsset)) {
        return category == TypeCategory::DataAsset;
    }
    // Walks registered bases only, so an interface that is not one of them is not found here;
    // Implements answers that.
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        if (t->type == other) {
            return true;
        }
    }
    return false;
}

} // namespace engine
