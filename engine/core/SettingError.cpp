/*
 * Words the owner part of a setting error, leaving out the object when the component has none.
 */
#include "engine/core/SettingError.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::string SettingOwner(std::string_view typeName, const Component& component) {
    std::string owner(typeName);
    return component.HasObject() ? owner + " on '" + component.GetObject().GetName() + "'" : owner;
}

} // namespace engine
