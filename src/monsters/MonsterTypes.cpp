/*
 * Registers the monster types with the engine's type registry under fixed names, along with their
 * base types, reflection functions and asset menu entries. RegisterMonsterTypes is the entry
 * point: it runs the data records first, then the state machine types, then the monster component
 * and its hit handler. Within these groups a monster base class is registered before the classes
 * that name it as their base, for example MonsterSubState before MonsterIdleState. A new state or
 * condition needs its own line here.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/core/RegisterStateMachineBases.h"
#include "src/monsters/EffectedBonus.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterAction.h"
#include "src/monsters/MonsterAnimHandler.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/monsters/MonsterChaseCondition.h"
#include "src/monsters/MonsterChaseState.h"
#include "src/monsters/MonsterCombatCondition.h"
#include "src/monsters/MonsterCombatSuperState.h"
#include "src/monsters/MonsterCondition.h"
#include "src/monsters/MonsterDeadCondition.h"
#include "src/monsters/MonsterDeadSuperState.h"
#include "src/monsters/MonsterEventHandler.h"
#include "src/monsters/MonsterFSM.h"
#include "src/monsters/MonsterFightCondition.h"
#include "src/monsters/MonsterFightState.h"
#include "src/monsters/MonsterFreeCondition.h"
#include "src/monsters/MonsterFreeSuperState.h"
#include "src/monsters/MonsterIdleCondition.h"
#include "src/monsters/MonsterIdleState.h"
#include "src/monsters/MonsterReturnBaseCondition.h"
#include "src/monsters/MonsterReturnBaseState.h"
#include "src/monsters/MonsterSubState.h"
#include "src/monsters/MonsterSuperState.h"
#include "src/monsters/StatBase.h"

#include <string>

namespace game {

namespace {

// A condition or sub state whose asset menu entry is its family's folder followed by its class name.
template <typename T, typename Base>
void RegisterNamedAfterClass(engine::TypeRegistry& registry, const std::string& name,
                             const std::string& folder) {
    // The name is passed as text and not derived from T, so renaming a class does not change it.
    // The folder must end in a slash because the name is appended as it is: "AI/FSM/SubState/" and
    // "MonsterIdleState" give "AI/FSM/SubState/MonsterIdleState".
    registry.Register<T, Base>(name).Menu(name, folder + name);
}

// Registers the assets that hold monster numbers. Types registered without a base, such as
// StatPoint, are plain records nested in MonsterBaseData, while those based on DataAsset are
// assets of their own.
void RegisterDataRecord(engine::TypeRegistry& registry) {
    using namespace Core::AI::BASE;
    registry.Register<EffectedBonus, engine::DataAsset>("EffectedBonus", &EffectedBonus::Reflect);
    registry.Register<StatBase, engine::DataAsset>("StatBase", &StatBase::Reflect);
    // The nested records carry the owner's name as a prefix, which keeps short names such as
    // "Stats" from clashing with other types.
    registry.Register<MonsterBaseData::StatPoint>("MonsterBaseData.StatPoint",
                                                  &MonsterBaseData::StatPoint::Reflect);
    registry.Register<MonsterBaseData::Stats>("MonsterBaseData.Stats", &MonsterBaseData::Stats::Reflect);
    registry.Register<MonsterBaseData, engine::DataAsset>("MonsterBaseData", &MonsterBaseData::Reflect);
    registry.Register<MonsterBaseData::NewMonster>("MonsterBaseData.NewMonster",
                                                   &MonsterBaseData::NewMonster::Reflect);
    // Passes no reflection function, so it registers no fields of its own here; its menu label is
    // also shorter than its type name.
    registry.Register<MeleeMonsterBase, MonsterBaseData>("MeleeMonsterBase")
        .Menu("MeleeMonster", "CORE/Monster/Data/Melee");
}

// Registers the driver, then the super states, sub states, conditions and actions that work on it.
// Each family starts with its monster base class, followed by the concrete classes.
void RegisterStateMachine(engine::TypeRegistry& registry) {
    using namespace Core::AI::BASE;
    using namespace Core::AI::Conditions;
    using namespace Core::AI::States::SubState;
    using namespace Core::AI::States::SuperStates;
    using Core::FSM::MonsterFSM;

    // Comes first because the families below build on templates instantiated for MonsterFSM:
    // SuperState, SubState, BaseCondition and BaseAction.
    Core::FSM::RegisterStateMachineBases<MonsterFSM>(registry, "MonsterFSM");
    registry.Register<MonsterFSM, StateMachine>("MonsterFSM", &MonsterFSM::Reflect);
    registry.Register<Core::AI::MonsterAnimHandler, AnimationHandler>("MonsterAnimHandler");

    using SuperBase = Core::Player::FSM::SuperState<MonsterFSM>;
    registry.Register<MonsterSuperState, SuperBase>("MonsterSuperState", &MonsterSuperState::Reflect);
    // The menu label leaves out "Super", so label and type name differ. That is why the super
    // states do not go through RegisterNamedAfterClass, which uses one name for both.
    registry.Register<MonsterFreeSuperState, MonsterSuperState>("MonsterFreeSuperState")
        .Menu("MonsterFreeState", "AI/FSM/SuperState/MonsterFreeState");
    registry.Register<MonsterCombatSuperState, MonsterSuperState>("MonsterCombatSuperState")
        .Menu("MonsterCombatState", "AI/FSM/SuperState/MonsterCombatState");
    // Unlike its two siblings it brings a reflection function and chains no menu entry here.
    registry.Register<MonsterDeadSuperState, MonsterSuperState>("MonsterDeadSuperState",
                                                                &MonsterDeadSuperState::Reflect);

    using SubBase = Core::Player::FSM::SubState<MonsterFSM>;
    // Reflects the condition handle that the sub states below inherit, so they need no reflection
    // function for it.
    registry.Register<MonsterSubState, SubBase>("MonsterSubState", &MonsterSubState::Reflect);
    const std::string subStates = "AI/FSM/SubState/";
    RegisterNamedAfterClass<MonsterIdleState, MonsterSubState>(registry, "MonsterIdleState", subStates);
    RegisterNamedAfterClass<MonsterChaseState, MonsterSubState>(registry, "MonsterChaseState", subStates);
    RegisterNamedAfterClass<MonsterFightState, MonsterSubState>(registry, "MonsterFightState", subStates);
    RegisterNamedAfterClass<MonsterReturnBaseState, MonsterSubState>(registry, "MonsterReturnBaseState",
                                                                     subStates);

    registry.Register<MonsterCondition, Core::FSM::BaseCondition<MonsterFSM>>("MonsterCondition");
    // Free, Combat and Dead share their names with super states, the other four with sub states.
    // The order of these lines sets no priority: a super state tries its transitions in the order
    // of its own list.
    const std::string conditions = "AI/FSM/Condition/";
    RegisterNamedAfterClass<MonsterFreeCondition, MonsterCondition>(registry, "MonsterFreeCondition",
                                                                    conditions);
    RegisterNamedAfterClass<MonsterCombatCondition, MonsterCondition>(registry, "MonsterCombatCondition",
                                                                      conditions);
    RegisterNamedAfterClass<MonsterDeadCondition, MonsterCondition>(registry, "MonsterDeadCondition",
                                                                    conditions);
    RegisterNamedAfterClass<MonsterIdleCondition, MonsterCondition>(registry, "MonsterIdleCondition",
                                                                    conditions);
    RegisterNamedAfterClass<MonsterChaseCondition, MonsterCondition>(registry, "MonsterChaseCondition",
                                                                     conditions);
    RegisterNamedAfterClass<MonsterFightCondition, MonsterCondition>(registry, "MonsterFightCondition",
                                                                     conditions);
    RegisterNamedAfterClass<MonsterReturnBaseCondition, MonsterCondition>(
        registry, "MonsterReturnBaseCondition", conditions);

    // Registered before MAttackAction, which names it as its base and adds no reflection function.
    registry.Register<MonsterAction, Core::FSM::BaseAction<MonsterFSM>>("MonsterAction",
                                                                        &MonsterAction::Reflect);
    registry.Register<Core::AI::Actions::MAttackAction, MonsterAction>("MAttackAction")
        .Menu("CraftAction", "AI/FSM/Action/MAttackAction");
}

} // namespace

// Registers the monster's driver, states, conditions, body, data record and hit handler.
void RegisterMonsterTypes(engine::TypeRegistry& registry) {
    RegisterDataRecord(registry);
    RegisterStateMachine(registry);
    // A nested record of Monster, registered without a base and ahead of the component that owns
    // it.
    registry.Register<Core::AI::BASE::Monster::TransformCenterInfo>(
        "Monster.TransformCenterInfo", &Core::AI::BASE::Monster::ReflectTransformCenterInfo);
    registry.Register<Core::AI::BASE::Monster, engine::Component>("Monster",
                                                                  &Core::AI::BASE::Monster::Reflect);
    registry.Register<Core::AI::BASE::MonsterEventHandler, engine::Component>("MonsterEventHandler");
}

} // namespace game
