/*
 * Enters the game-flow components in the type registry, each under a name equal to its class name
 * and with engine::Component as the base. Five hand over their own Reflect function, which
 * describes their fields and operations; GameManager is registered by name alone, as it declares
 * no Reflect.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/game/AudioManager.h"
#include "src/game/CanvasFaceCamera.h"
#include "src/game/GameManager.h"
#include "src/game/ImageFillSetter.h"
#include "src/game/SceneControl.h"
#include "src/game/UILookCamera.h"

namespace game {

void RegisterGameFlowTypes(engine::TypeRegistry& registry) {
    registry.Register<GameManager, engine::Component>("GameManager");
    registry.Register<SceneControl, engine::Component>("SceneControl", &SceneControl::Reflect);
    registry.Register<AudioManager, engine::Component>("AudioManager", &AudioManager::Reflect);
    registry.Register<CanvasFaceCamera, engine::Component>("CanvasFaceCamera", &CanvasFaceCamera::Reflect);
    registry.Register<UILookCamera, engine::Component>("UILookCamera", &UILookCamera::Reflect);
    registry.Register<ImageFillSetter, engine::Component>("ImageFillSetter", &ImageFillSetter::Reflect);
}

} // namespace game
