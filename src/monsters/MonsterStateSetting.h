#pragma once
// The checked read of a setting of a shared monster state or condition asset (or of the driver's list):
// a missing one is a configuration error naming the asset and the field.
#include "engine/core/Error.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <string>

namespace Core::AI::BASE {

template <typename T>
T& RequireSetting(const engine::Handle<T>& setting, const std::string& owner, const char* field) {
    if (T* target = setting.Get()) {
        return *target;
    }
    throw engine::MissingReferenceError(owner + ": " + field +
                                        (setting.IsEmpty() ? " holds no asset" : " names a destroyed asset"));
}

template <typename T>
T& RequireSetting(const engine::Handle<T>& setting, const engine::Object& owner, const char* field) {
    if (T* target = setting.Get()) {
        return *target;
    }
    return RequireSetting(setting, "'" + owner.GetName() + "'", field);
}

} // namespace Core::AI::BASE
