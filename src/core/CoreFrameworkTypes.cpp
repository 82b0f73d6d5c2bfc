/*
 * Registers the types that the rest of the game builds on: payload records, the animation and
 * state-machine bases, notifications, shared variables and pools. Plain records are registered
 * without a base, while assets and components name theirs. Typed notifications go through one
 * helper, which registers a generic event and listener for the payload and then the concrete pair
 * derived from them. The sequence puts payload records ahead of the notifications that carry them.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/combat/AimSpellVariables.h"
#include "src/combat/DamageInfo.h"
#include "src/core/AnimationHandler.h"
#include "src/core/BoolVariable.h"
#include "src/core/FloatReference.h"
#include "src/core/FloatVariable.h"
#include "src/core/GameEvent.h"
#include "src/core/GameEventListener.h"
#include "src/core/GeneralFunctions.h"
#include "src/core/IntReference.h"
#include "src/core/IntVariable.h"
#include "src/core/MPooledProjectile.h"
#include "src/core/MonsterProjectilePool.h"
#include "src/core/ObjectPool.h"
#include "src/core/PoolFactory.h"
#include "src/core/PooledObject.h"
#include "src/core/StateMachine.h"
#include "src/core/TypedGameEvents.h"
#include "src/core/UnitHealth.h"
#include "src/monsters/MonsterDeadInfo.h"

#include <string>

namespace game {

namespace {

// One payload's notification and listener, each under its generic base, which holds the members.
template <typename TParameter, typename TEvent, typename TListener>
void RegisterTypedEvent(engine::TypeRegistry& registry, const std::string& payload,
                        const std::string& eventName, const std::string& listenerName, std::string fileName,
                        std::string menuPath) {
    using GenericEvent = CORE::Events::Base::GenericGameEvent<TParameter>;
    using GenericListener = CORE::Events::Base::PayloadListener<TParameter>;
    // The payload text becomes part of the registered name: "Int32" gives
    // "GenericGameEvent<Int32>" here and "GenericGameEventListener<Int32>" below. Each call
    // therefore needs a payload of its own, as a second call with the same one would register both
    // generic names again.
    registry.Register<GenericEvent, engine::DataAsset>("GenericGameEvent<" + payload + ">",
                                                       &GenericEvent::Reflect);
    // The concrete event follows its generic base and adds only the menu entry. Both strings were
    // taken by value and are not used afterwards, so they can be moved.
    registry.Register<TEvent, GenericEvent>(eventName).Menu(std::move(fileName), std::move(menuPath));
    registry.Register<GenericListener, engine::Component>("GenericGameEventListener<" + payload + ">",
                                                          &GenericListener::Reflect);
    // Listeners are components placed on objects, not assets, so this one gets no asset menu
    // entry.
    registry.Register<TListener, GenericListener>(listenerName);
}

} // namespace

void RegisterCoreFrameworkTypes(engine::TypeRegistry& registry) {
    using namespace CORE::General;

    // The hit and death records travel with the core's typed notifications, so they are registered here,
    // ahead of their own subsystems.
    registry.Register<Others::Projectile::DamageInfo>("DamageInfo", &Others::Projectile::DamageInfo::Reflect);
    // This record, DamageInfo and MonsterDeadInfo are registered under the same names that are
    // passed as payload text further down; renaming one means changing both places.
    registry.Register<Core::Player::Spell::AimSpellVariables>(
        "AimSpellVariables", &Core::Player::Spell::AimSpellVariables::Reflect);
    registry.Register<MonsterDeadInfo>("MonsterDeadInfo", &MonsterDeadInfo::Reflect);

    // State-machine bases and the animation handler whose keys they carry; each driver registers the
    // generic state, condition and action bases for itself (RegisterStateMachineBases).
    registry.Register<AnimationHandler::AnimationData>("AnimationData",
                                                       &AnimationHandler::AnimationData::Reflect);
    // Comes after AnimationData, which is nested in this class but registered as a type of its own
    // because actions hold it as a field.
    registry.Register<AnimationHandler, engine::Component>("AnimationHandler", &AnimationHandler::Reflect);
    // No Reflect function is passed, so the base adds no fields or operations; it is here for the
    // drivers to name as their base.
    registry.Register<StateMachine, engine::Component>("StateMachine");

    // Notifications.
    registry.Register<GameEvent, engine::DataAsset>("GameEvent", &GameEvent::Reflect);
    registry.Register<GameEventListener, engine::Component>("GameEventListener", &GameEventListener::Reflect);
    // The only typed event whose payload is a built-in number, so no record had to be registered
    // for it first.
    RegisterTypedEvent<int32_t, Core::EVENTS::GameEventInt, Core::EVENTS::IntGameEventListener>(
        registry, "Int32", "GameEventInt", "IntGameEventListener", "GameEventInt",
        "Events/GameEvent/GameEventInt");
    RegisterTypedEvent<MonsterDeadInfo, Core::EVENTS::MonsterDeadEvent::MonsterDeadEvent,
                       Core::EVENTS::MonsterDeadEvent::MonsterDeadListener>(
        registry, "MonsterDeadInfo", "MonsterDeadEvent", "MonsterDeadListener", "MonsterDeadEvent",
        "Events/GameEvent/MonsterDeadEvent");
    // The menu file name "GameEventOnHit" differs from the type name "OnHitEvent"; the two strings
    // are separate arguments and need not match.
    RegisterTypedEvent<Others::Projectile::DamageInfo, Core::EVENTS::DamageEvent::OnHitEvent,
                       Core::EVENTS::DamageEvent::OnHitListener>(
        registry, "DamageInfo", "OnHitEvent", "OnHitListener", "GameEventOnHit", "Events/GameEvent/OnHit");
    RegisterTypedEvent<Core::Player::Spell::AimSpellVariables, Core::EVENTS::AimSpellEvent::AimSpellEvent,
                       Core::EVENTS::AimSpellEvent::AimSpellListener>(
        registry, "AimSpellVariables", "AimSpellEvent", "AimSpellListener", "AimSpellEvent",
        "Events/GameEvent/AimSpell");

    // Shared variables.
    registry.Register<BoolVariable, engine::DataAsset>("BoolVariable", &BoolVariable::Reflect);
    // The variables are shared assets, whereas the two reference types below are plain values
    // without a base, held inside whatever uses them.
    registry.Register<FloatVariable, engine::DataAsset>("FloatVariable", &FloatVariable::Reflect);
    registry.Register<IntVariable, engine::DataAsset>("IntVariable", &IntVariable::Reflect);
    // Reflect is a template inherited from the shared reference base, so the concrete type has to
    // be given to select the right builder.
    registry.Register<FloatReference>("FloatReference", &FloatReference::Reflect<FloatReference>);
    registry.Register<IntReference>("IntReference", &IntReference::Reflect<IntReference>);
    registry.Register<UnitHealth, engine::Component>("UnitHealth", &UnitHealth::Reflect);

    // Pools.
    registry.Register<PooledObject, engine::Component>("PooledObject", &PooledObject::Reflect);
    registry.Register<ObjectPool, engine::Component>("ObjectPool", &ObjectPool::Reflect);
    registry.Register<PoolFactory, engine::Component>("PoolFactory", &PoolFactory::Reflect);
    // The projectile and pool types are registered as direct components, not as subclasses of
    // PooledObject or ObjectPool, so the registry sees no relation between the pairs.
    registry.Register<MPooledProjectile, engine::Component>("MPooledProjectile", &MPooledProjectile::Reflect);
    registry.Register<MonsterProjectilePool, engine::Component>("MonsterProjectilePool",
                                                                &MonsterProjectilePool::Reflect);

    // Orientation adapter.
    registry.Register<GeneralFunctions, engine::Component>("GeneralFunctions", &GeneralFunctions::Reflect);
}

} // namespace game
