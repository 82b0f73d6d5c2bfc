/*
 * Registers both navigation components by name, each with Component as its base and its own
 * Reflect function to describe it.
 */
#include "engine/nav/NavTypes.h"

#include "engine/data/reflection/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationStatic.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& registry) {
    registry.Register<NavigationStatic, Component>("NavigationStatic", &NavigationStatic::Reflect);
    registry.Register<NavMeshAgent, Component>("NavMeshAgent", &NavMeshAgent::Reflect);
}

} // namespace engine
