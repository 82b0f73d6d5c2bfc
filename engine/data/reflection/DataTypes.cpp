#include "engine/data/reflection/DataTypes.h"

#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

namespace {
void ReflectSceneObject(TypeBuilder<SceneObject>& type) {
    type.Operation("SetActive", &SceneObject::SetActive);
}
void ReflectComponent(TypeBuilder<Component>& type) {
    type.Operation("SetEnabled", &Component::SetEnabled);
}
} // namespace

void RegisterDataTypes(TypeRegistry& registry) {
    // The roots that the other modules' types derive from, and the two engine types that scene data and
    // callback lists can name: an object (its "SetActive") and its transform (a reference target).
    registry.Register<SceneObject>("SceneObject", &ReflectSceneObject);
    registry.Register<Component>("Component", &ReflectComponent);
    registry.Register<DataAsset>("DataAsset");
    TypeInfo& transform = registry.Register<Transform, Component>("Transform").Info();
    // Every object has exactly one, made with it; files give its pose under the object's "transform" key.
    transform.create = nullptr;
    transform.isAbstract = true;
}

} // namespace engine
