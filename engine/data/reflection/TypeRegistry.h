#pragma once
// The type registry: every component, data asset and serializable record type, its base, its factory, its
// serialized fields in declared order and the operations that data may call. One table serves asset and
// scene loading, cloning and the save files.
//
// A type registers once, from its module's registration function:
//
//     registry.Register<BoolVariable, engine::DataAsset>("BoolVariable", &BoolVariable::Reflect);
//
//     void BoolVariable::Reflect(engine::TypeBuilder<BoolVariable>& type) {
//         type.Field("value", &BoolVariable::value)
//             .Operation("SetValue", &BoolVariable::SetValue)
//             .Menu("BoolVariable", "Variables/Bool", 0);
//     }
//
// `Reflect` is a static member, so private serialized fields can be listed. Fields not listed are
// run-time state and are never read or written. Types register at start-up, before anything is loaded.
// Overloaded operations name their argument type, and data picks among them by the argument it gives:
//
//         type.Operation<bool>("SetValue", &BoolVariable::SetValue)
//             .Operation<BoolVariable*>("SetValue", &BoolVariable::SetValue);
//
// Operations may be const, and may take an engine object by reference (`void Call(PlayerFsm&)`): data binds
// such an argument like a pointer or handle one, and calling it without a live argument throws
// MissingReferenceError.
#include "engine/core/EnumRange.h"
#include "engine/core/Handle.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class CallbackListBase;
struct TypeInfo;

enum class FieldKind {
    Bool,
    Int32,
    UInt32,
    Float,
    String,
    Enum, // stored as a 32-bit integer
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Record,       // a nested serializable struct, stored by value
    List,         // std::vector of any other kind
    Reference,    // Handle<T> to a data asset, a component or a scene object
    CallbackList, // a list of operations bound in data
};

// What an operation called from data takes.
enum class ArgumentKind { None, Bool, Int32, Float, String, Object, Record };

// What a reference field may point at. `Any` is a Handle<Object>: an asset, an object or a component.
// `Interface` is a handle to an interface: an asset or a component whose type implements it.
enum class ReferenceTarget { Asset, Component, SceneObject, Any, Interface };

// Reads and writes of a Handle<T> field without knowing T. Every Handle<T> has the bits of a
// Handle<Object> to the same target (its slot and generation), so copies may also go by the bits.
struct ReferenceOps {
    Object* (*get)(const void* handle);
    // False when the object is not of the field's type (the field is left as it was).
    bool (*set)(void* handle, Object* target);
};

// Size, resize and element access of a std::vector field without knowing its element type.
struct ListOps {
    size_t (*size)(const void* list);
    void (*resize)(void* list, size_t size);
    void* (*element)(void* list, size_t index);
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int32;
    // Record: the record's type. Reference: the referenced base type. Enum: the enumeration. List: see
    // element.
    std::type_index type = typeid(void);
    // Enum: the values the field may hold, from the enumeration's declared range.
    int32_t enumFirst = 0;
    int32_t enumLast = 0;
    ReferenceTarget referenceTarget = ReferenceTarget::Asset;
    ReferenceOps reference{};
    // UInt32 only: a LayerMask, which files may also give as a list of layer names.
    bool layerMask = false;
    // Interface references only: whether objects of a registered type implement the field's interface.
    bool (*implementedBy)(const TypeInfo& type) = nullptr;
    ListOps list{};
    // CallbackList only: the list behind the field's address, and the list's own argument.
    CallbackListBase* (*callbackList)(void* field) = nullptr;
    ArgumentKind callbackArgument = ArgumentKind::None;
    std::type_index callbackArgumentType = typeid(void);
    std::shared_ptr<const FieldInfo> element; // List only: the element's description (its name is unused)
    // From the owner (an Object* for object types, the record's own address for records) to the field.
    std::function<void*(void*)> address;

    const TypeInfo* RecordType() const; // Record: the registered record type, or null

private:
    mutable const TypeInfo* recordType_ = nullptr;
};

struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::type_index argumentType = typeid(void); // the C++ type of the argument
    // Object: the type the argument must be (the pointee of a pointer or handle parameter).
    std::type_index argumentObjectType = typeid(void);
    // Calls the operation on the target; `argument` points at a value of argumentType (null for None).
    std::function<void(Object& target, const void* argument)> call;
};

struct AssetMenuEntry {
    std::string fileName;
    std::string menuPath;
    int order = 0;
};

enum class TypeCategory { Record, Component, DataAsset, Other };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    TypeCategory category = TypeCategory::Other;
    bool isAbstract = false;
    std::function<std::unique_ptr<Object>()> create; // objects only; null for records and abstract types
    // Objects only: throws a null pointer of the type, so that a catch clause can tell which of the
    // interfaces known where it is written the type implements, without an object of the type at hand.
    void (*throwPointer)() = nullptr;
    std::vector<FieldInfo> ownFields;
    std::vector<OperationInfo> ownOperations;
    std::optional<AssetMenuEntry> menu;
    // Data assets only: the list-of-text field whose entry n names layer n, for the project's layer masks.
    std::string layerNamesField;
    // Throws SettingError (or another engine error) when the object's settings cannot be used; null when the
    // type has no check of its own. Bases' checks run too (see CheckSettings).
    std::function<void(const Object&)> validate;

    // Base fields first, then this type's own, each in declared order.
    const std::vector<const FieldInfo*>& AllFields() const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    // The most derived operation of that name (a subclass's replaces its base's).
    const OperationInfo* FindOperation(std::string_view operationName) const;
    // The most derived operation of that name that takes this kind of argument (overloads differ by it).
    const OperationInfo* FindOperation(std::string_view operationName, ArgumentKind argument) const;
    bool IsA(const TypeInfo& other) const;
    // Whether objects of this type implement the interface I (or are an I).
    template <typename I>
    bool Implements() const {
        if (throwPointer == nullptr) {
            return false;
        }
        try {
            throwPointer();
        } catch (const I*) {
            return true;
        } catch (...) {
        }
        return false;
    }
    // Whether objects of this type are of the C++ type `other` (registered or one of the engine roots).
    bool IsA(std::type_index other) const;

private:
    mutable std::vector<const FieldInfo*> allFields_;
    mutable uint64_t allFieldsVersion_ = 0;
};

template <typename T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <typename T, typename Base = void>
    TypeBuilder<T> Register(std::string name, void (*reflect)(TypeBuilder<T>&) = nullptr);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of an object's dynamic type, or null.
    const TypeInfo* TypeOf(const Object& object) const { return Find(std::type_index(typeid(object))); }
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

    // Bumped whenever a type or a field is added, so that cached field tables are rebuilt.
    static uint64_t Version();
    static void MarkChanged();

private:
    TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

namespace detail {

template <typename T>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <typename T>
void* AddressOf(void* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<T*>(static_cast<Object*>(owner));
    } else {
        return static_cast<T*>(owner);
    }
}

// Describes a value of type M (a field, or a list's element); `address` is filled by the caller.
template <typename M>
FieldInfo Describe();

[[noreturn]] void ThrowArgumentTypeMismatch(const Object& given, const char* expected);
[[noreturn]] void ThrowEnumArgumentOutOfRange(int32_t given, int32_t first, int32_t last);
[[noreturn]] void ThrowMissingArgument(std::type_index expected);

// The argument as the parameter takes it: a value, or a reference for an engine object taken by reference.
template <typename Arg>
std::conditional_t<std::is_base_of_v<Object, Arg>, Arg&, Arg> ConvertArgument(const void* argument) {
    if constexpr (std::is_pointer_v<Arg>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Arg>>;
        Object* given = *static_cast<Object* const*>(argument);
        auto* typed = dynamic_cast<Pointee*>(given);
        if (given != nullptr && typed == nullptr) {
            ThrowArgumentTypeMismatch(*given, typeid(Pointee).name());
        }
        return typed;
    } else if constexpr (IsHandle<Arg>::value) {
        using Pointee = typename IsHandle<Arg>::Target;
        return Arg(ConvertArgument<Pointee*>(argument));
    } else if constexpr (std::is_base_of_v<Object, Arg>) {
        // An object taken by reference: there is no empty reference to pass, so a missing one is an error.
        Arg* typed = ConvertArgument<Arg*>(argument);
        if (typed == nullptr) {
            ThrowMissingArgument(typeid(Arg));
        }
        return static_cast<Arg&>(*typed);
    } else if constexpr (std::is_enum_v<Arg>) {
        // A number from data or a clip event: the operation never sees a value outside the enumeration.
        static_assert(HasEnumRange<Arg>, "an enumeration argument declares its EnumRangeOf beside it");
        const int32_t given = *static_cast<const int32_t*>(argument);
        if (!IsInEnumRange(static_cast<Arg>(given))) {
            constexpr EnumRange<Arg> range = EnumRangeOf(Arg{});
            ThrowEnumArgumentOutOfRange(given, static_cast<int32_t>(range.first),
                                        static_cast<int32_t>(range.last));
        }
        return static_cast<Arg>(given);
    } else {
        return *static_cast<const Arg*>(argument);
    }
}

template <typename A>
constexpr ArgumentKind ArgumentKindOf() {
    if constexpr (std::is_same_v<A, bool>) {
        return ArgumentKind::Bool;
    } else if constexpr (std::is_same_v<A, int32_t> || std::is_enum_v<A>) {
        return ArgumentKind::Int32;
    } else if constexpr (std::is_same_v<A, float>) {
        return ArgumentKind::Float;
    } else if constexpr (std::is_same_v<A, std::string>) {
        return ArgumentKind::String;
    } else if constexpr (std::is_pointer_v<A> || IsHandle<A>::value || std::is_base_of_v<Object, A>) {
        return ArgumentKind::Object;
    } else {
        return ArgumentKind::Record;
    }
}

// The type an object argument must be: the pointee of a pointer or handle parameter, or the object a
// reference parameter names.
template <typename A>
std::type_index ArgumentObjectType() {
    if constexpr (std::is_pointer_v<A>) {
        return typeid(std::remove_cv_t<std::remove_pointer_t<A>>);
    } else if constexpr (IsHandle<A>::value) {
        return typeid(typename IsHandle<A>::Target);
    } else if constexpr (std::is_base_of_v<Object, A>) {
        return typeid(A);
    } else {
        return typeid(void);
    }
}

} // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    template <typename M, typename Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the type or a base of it");
        FieldInfo field = detail::Describe<M>();
        field.name = std::move(name);
        field.address = [member](void* owner) -> void* {
            return &(static_cast<T*>(detail::AddressOf<T>(owner))->*member);
        };
        info_->ownFields.push_back(std::move(field));
        TypeRegistry::MarkChanged();
        return *this;
    }

    TypeBuilder& Operation(std::string name, void (T::*method)()) {
        return AddOperation(std::move(name), method);
    }
    TypeBuilder& Operation(std::string name, void (T::*method)() const) {
        return AddOperation(std::move(name), method);
    }
    // One-argument operations. The caller passes the argument's address: an Object* for object, handle and
    // object-reference arguments (checked against the parameter's type), an int32_t for enumerations, else
    // the value itself.
    template <typename A>
    TypeBuilder& Operation(std::string name, void (T::*method)(A)) {
        return AddOperation<A>(std::move(name), method);
    }
    template <typename A>
    TypeBuilder& Operation(std::string name, void (T::*method)(A) const) {
        return AddOperation<A>(std::move(name), method);
    }

    // The check of the type's settings that data loading, runewake-asset check and the run-time code share:
    // it throws SettingError naming the field. It sees the values read from data, never an object's pose.
    TypeBuilder& Validate(void (*check)(const T&)) {
        info_->validate = [check](const Object& object) {
            check(static_cast<const T&>(object));
        };
        return *this;
    }

    // The asset of this type names the project's layers in its field `fieldName`, a list of text already
    // listed (entry n names layer n): masks in the project's files may then be lists of those names. One
    // asset of the project may do so.
    TypeBuilder& NamesLayers(const std::string& fieldName) {
        for (const FieldInfo& own : info_->ownFields) {
            if (own.name == fieldName && own.kind == FieldKind::List &&
                own.element->kind == FieldKind::String) {
                info_->layerNamesField = fieldName;
                return *this;
            }
        }
        throw std::logic_error(info_->name + " has no list-of-text field '" + fieldName + "' to name layers");
    }
    TypeBuilder& Menu(std::string fileName, std::string menuPath, int order = 0) {
        info_->menu = AssetMenuEntry{std::move(fileName), std::move(menuPath), order};
        return *this;
    }
    TypeInfo& Info() { return *info_; }

private:
    template <typename Method>
    TypeBuilder& AddOperation(std::string name, Method method) {
        info_->ownOperations.push_back({std::move(name), ArgumentKind::None, typeid(void), typeid(void),
                                        [method](Object& target, const void*) {
                                            (static_cast<T&>(target).*method)();
                                        }});
        return *this;
    }
    template <typename A, typename Method>
    TypeBuilder& AddOperation(std::string name, Method method) {
        using Arg = std::remove_cvref_t<A>;
        static_assert(!std::is_base_of_v<Object, Arg> || std::is_lvalue_reference_v<A>,
                      "engine objects are passed by reference, pointer or handle");
        info_->ownOperations.push_back(
            {std::move(name), detail::ArgumentKindOf<Arg>(), typeid(Arg), detail::ArgumentObjectType<Arg>(),
             [method](Object& target, const void* argument) {
                 (static_cast<T&>(target).*method)(detail::ConvertArgument<Arg>(argument));
             }});
        return *this;
    }

    TypeInfo* info_;
};

} // namespace engine

#include "engine/data/reflection/TypeRegistry.inl"
