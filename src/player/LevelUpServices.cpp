/*
 * Turns two static calls into registered operations found by type name and operation name, so no
 * header of the receiving classes is needed. Each call resolves the type, then the operation, and
 * only then finds or creates the component that receives it. A name that does not resolve
 * therefore throws before an object is created.
 */
#include "src/player/LevelUpServices.h"

#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace Core::Player::Data {

namespace {

const engine::TypeInfo& ServiceType(const char* typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
    if (type == nullptr || type->category != engine::TypeCategory::Component || !type->create) {
        throw engine::InvalidOperationError(std::string("level-up: no component type '") + typeName +
                                            "' is registered to take the call");
    }
    return *type;
}

// The first live, active copy in the loaded scenes, else a new object named after the type that is kept
// across scene loads (the service registers itself when it wakes).
engine::Component& ServiceOf(const engine::TypeInfo& type) {
    engine::Runtime& runtime = engine::Runtime::Current();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    std::vector<engine::Component*> components;
    runtime.FindComponents(components);
    for (engine::Component* component : components) {
        const engine::TypeInfo* actual = registry.TypeOf(*component);
        // A component already marked for destruction is passed over, and one of a type derived
        // from the wanted type is accepted too.
        if (!component->IsPendingDestroy() && actual != nullptr && actual->IsA(type)) {
            return *component;
        }
    }
    engine::SceneObject& object = runtime.CreateObject(type.name);
    std::unique_ptr<engine::Object> created = type.create();
    auto* service = dynamic_cast<engine::Component*>(created.get());
    if (service == nullptr) {
        throw engine::InvalidOperationError("level-up: '" + type.name + "' does not make a component");
    }
    // Ownership passes from the Object pointer to a Component pointer. The release waits until the
    // cast has succeeded, so on the throw above the unique_ptr still deletes what was created.
    created.release();
    engine::Component& added = object.AddComponent(std::unique_ptr<engine::Component>(service));
    runtime.DontDestroyOnLoad(object);
    return added;
}

void Call(const char* typeName, const char* operationName, engine::ArgumentKind argumentKind,
          const void* argument) {
    const engine::TypeInfo& type = ServiceType(typeName);
    // The argument kind is part of the lookup: an operation of the right name but another kind
    // counts as not found.
    const engine::OperationInfo* operation = type.FindOperation(operationName, argumentKind);
    if (operation == nullptr) {
        throw engine::InvalidOperationError(std::string("level-up: '") + typeName + "' has no operation '" +
                                            operationName + "'");
    }
    operation->call(ServiceOf(type), argument);
}

} // namespace

void LevelUpServices::LevelUpPlayer() {
    Call("AICaptain", "LevelUpPlayer", engine::ArgumentKind::None, nullptr);
}

void LevelUpServices::SpawnPool(int32_t level) {
    // Passes the address of the parameter, which is valid only during this call; the kind given
    // must match the type pointed to.
    Call("MonsterFactory", "SpawnPool", engine::ArgumentKind::Int32, &level);
}

} // namespace Core::Player::Data
