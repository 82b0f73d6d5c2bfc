// Template parts of the type registry; included by TypeRegistry.h only.
#pragma once

#include "engine/core/Component.h"
#include "engine/data/reflection/DataAsset.h"

#include <stdexcept>

namespace engine {

class CallbackListBase;

namespace detail {

template <typename M>
FieldInfo Describe() {
    FieldInfo field;
    if constexpr (std::is_same_v<M, bool>) {
        field.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, int32_t>) {
        field.kind = FieldKind::Int32;
    } else if constexpr (std::is_same_v<M, uint32_t>) {
        field.kind = FieldKind::UInt32;
    } else if constexpr (std::is_same_v<M, LayerMask>) {
        field.kind = FieldKind::UInt32; // stored as its value
        field.layerMask = true;
    } else if constexpr (std::is_same_v<M, float>) {
        field.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<M, std::string>) {
        field.kind = FieldKind::String;
    } else if constexpr (std::is_enum_v<M>) {
        static_assert(sizeof(M) == sizeof(int32_t), "serialized enumerations are 32-bit");
        static_assert(HasEnumRange<M>, "a serialized enumeration declares its EnumRangeOf beside it");
        constexpr EnumRange<M> range = EnumRangeOf(M{});
        field.kind = FieldKind::Enum;
        field.type = typeid(M);
        field.enumFirst = static_cast<int32_t>(range.first);
        field.enumLast = static_cast<int32_t>(range.last);
    } else if constexpr (std::is_same_v<M, glm::vec2>) {
        field.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<M, glm::vec3>) {
        field.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<M, glm::vec4>) {
        field.kind = FieldKind::Vec4;
    } else if constexpr (std::is_same_v<M, glm::quat>) {
        field.kind = FieldKind::Quat;
    } else if constexpr (IsHandle<M>::value) {
        using Target = typename IsHandle<M>::Target;
        static_assert(std::is_trivially_copyable_v<M> && sizeof(M) == sizeof(Handle<Object>),
                      "a handle is its target's slot and generation, whatever it is typed to");
        field.kind = FieldKind::Reference;
        field.type = typeid(Target);
        if constexpr (std::is_same_v<Target, Object>) {
            field.referenceTarget = ReferenceTarget::Any;
        } else if constexpr (!std::is_base_of_v<Object, Target>) {
            field.referenceTarget = ReferenceTarget::Interface;
            field.implementedBy = [](const TypeInfo& type) {
                return type.Implements<Target>();
            };
        } else if constexpr (std::is_base_of_v<DataAsset, Target>) {
            field.referenceTarget = ReferenceTarget::Asset;
        } else if constexpr (std::is_base_of_v<Component, Target>) {
            field.referenceTarget = ReferenceTarget::Component;
        } else {
            field.referenceTarget = ReferenceTarget::SceneObject;
        }
        field.reference.get = [](const void* handle) -> Object* {
            return static_cast<const M*>(handle)->Target();
        };
        field.reference.set = [](void* handle, Object* target) -> bool {
            if (target == nullptr) {
                *static_cast<M*>(handle) = M();
                return true;
            }
            auto* typed = dynamic_cast<Target*>(target);
            if (typed == nullptr) {
                return false;
            }
            *static_cast<M*>(handle) = M(typed);
            return true;
        };
    } else if constexpr (IsVector<M>::value) {
        using Element = typename IsVector<M>::Element;
        field.kind = FieldKind::List;
        field.element = std::make_shared<FieldInfo>(Describe<Element>());
        field.list.size = [](const void* list) {
            return static_cast<const M*>(list)->size();
        };
        field.list.resize = [](void* list, size_t size) {
            static_cast<M*>(list)->resize(size);
        };
        field.list.element = [](void* list, size_t index) -> void* {
            return &(*static_cast<M*>(list))[index];
        };
    } else if constexpr (std::is_base_of_v<CallbackListBase, M>) {
        field.kind = FieldKind::CallbackList;
        field.type = typeid(M);
        field.callbackList = [](void* list) -> CallbackListBase* {
            return static_cast<M*>(list);
        };
        field.callbackArgument = M::kArgumentKind;
        field.callbackArgumentType = M::ArgumentTypeIndex();
    } else {
        static_assert(std::is_class_v<M>, "unsupported serialized field type");
        field.kind = FieldKind::Record;
        field.type = typeid(M);
    }
    return field;
}

} // namespace detail

template <typename T, typename Base>
TypeBuilder<T> TypeRegistry::Register(std::string name, void (*reflect)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "the base must be a base of the type");
        info->base = Of<Base>();
        if (info->base == nullptr && !std::is_same_v<Base, DataAsset> && !std::is_same_v<Base, Component>) {
            throw std::logic_error("register the base of " + info->name + " first");
        }
    }
    if constexpr (std::is_base_of_v<DataAsset, T>) {
        info->category = TypeCategory::DataAsset;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        info->category = TypeCategory::Component;
    } else if constexpr (std::is_base_of_v<Object, T>) {
        info->category = TypeCategory::Other;
    } else {
        info->category = TypeCategory::Record;
    }
    info->isAbstract = std::is_abstract_v<T> || !std::is_default_constructible_v<T>;
    if constexpr (std::is_base_of_v<Object, T>) {
        info->throwPointer = [] {
            throw static_cast<const T*>(nullptr);
        };
    }
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        info->create = [] {
            if constexpr (std::is_base_of_v<Component, T>) {
                return std::unique_ptr<Object>(Component::Make<T>().release());
            } else {
                return std::unique_ptr<Object>(new T());
            }
        };
    }
    TypeBuilder<T> builder(Add(std::move(info)));
    if (reflect != nullptr) {
        reflect(builder);
    }
    return builder;
}

} // namespace engine
