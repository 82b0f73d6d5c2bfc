#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/combat/AimSpellVariables.h"
#include "src/combat/DamageInfo.h"
#include "src/core/AnimationHandler.h"
#include "src/core/StateMachine.h"
#include "src/monsters/MonsterDeadInfo.h"

namespace game {

void RegisterCoreFrameworkTypes(engine::TypeRegistry& registry) {
    // The hit and death records travel with the core's typed notifications, so they are registered here,
    // ahead of the subsystems that make them.
    registry.Register<Others::Projectile::DamageInfo>("DamageInfo", &Others::Projectile::DamageInfo::Reflect);
    registry.Register<Core::Player::Spell::AimSpellVariables>(
        "AimSpellVariables", &Core::Player::Spell::AimSpellVariables::Reflect);
    registry.Register<MonsterDeadInfo>("MonsterDeadInfo", &MonsterDeadInfo::Reflect);

    registry.Register<AnimationHandler::AnimationData>("AnimationData",
                                                       &AnimationHandler::AnimationData::Reflect);
    registry.Register<StateMachine, engine::Component>("StateMachine");
    registry.Register<AnimationHandler, engine::Component>("AnimationHandler", &AnimationHandler::Reflect);
}

} // namespace game
