/*
 * Hands each input component to the type registry together with its base type and the Reflect
 * function that describes its fields. Bases come before the types built on them, so
 * OnScreenControl precedes the stick and the look area; Component must be registered beforehand.
 */
#include "engine/input/InputTypes.h"

#include "engine/data/reflection/TypeRegistry.h"
#include "engine/input/InputRelay.h"
#include "engine/input/OnScreenLookArea.h"
#include "engine/input/OnScreenStick.h"
#include "engine/input/PlayerInput.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& registry) {
    registry.Register<InputRelay, Component>("InputRelay", &InputRelay::Reflect);
    registry.Register<PlayerInput, Component>("PlayerInput", &PlayerInput::Reflect);
    registry.Register<OnScreenControl, Component>("OnScreenControl", &OnScreenControl::Reflect);
    registry.Register<OnScreenStick, OnScreenControl>("OnScreenStick", &OnScreenStick::Reflect);
    registry.Register<OnScreenLookArea, OnScreenControl>("OnScreenLookArea", &OnScreenLookArea::Reflect);
}

} // namespace engine
