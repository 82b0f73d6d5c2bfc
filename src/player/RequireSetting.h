#pragma once
// The checked read of a reference that a shared state, condition or action asset needs: a clear error
// naming the asset and its field, instead of a bare missing reference.
#include "engine/core/Error.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Core::Player::FSM {

template <typename T>
T& RequireSetting(const engine::Handle<T>& setting, const engine::Object& owner, const char* fieldName) {
    if (T* found = setting.Get()) {
        return *found;
    }
    throw engine::MissingReferenceError("'" + owner.GetName() + "': " + fieldName +
                                        (setting.IsEmpty() ? " is not set" : " was destroyed"));
}

} // namespace Core::Player::FSM
