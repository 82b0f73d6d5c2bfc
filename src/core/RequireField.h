#pragma once
// The checked read of a reference field that a component needs: a clear error naming the component, its
// object and the field, instead of a bare missing reference.
#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "src/core/SimpleTypeName.h"

namespace CORE::General {

template <typename T>
T& RequireField(const engine::Handle<T>& field, const engine::Component& owner, const char* fieldName) {
    if (T* target = field.Get()) {
        return *target;
    }
    throw engine::MissingReferenceError(SimpleTypeName(typeid(owner)) + " on '" +
                                        owner.GetObject().GetName() + "': " + fieldName +
                                        (field.IsEmpty() ? " is not set" : " was destroyed"));
}

} // namespace CORE::General
