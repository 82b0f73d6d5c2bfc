/*
 * Registers the spawning and casting types in a single call, each with its own reflection
 * function. Apart from one record and one derived caster they are components placed directly under
 * engine::Component.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/combat/MeleeSpellCaster.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"
#include "src/monsters/MPooledObj.h"
#include "src/monsters/MonsterFactory.h"
#include "src/monsters/MonsterObjPool.h"

namespace game {

// Registers spawn pools, the factory, the registry, the brain and the monster casters.
void RegisterSpawningTypes(engine::TypeRegistry& registry) {
    using namespace CORE::General;
    registry.Register<MPooledObj, engine::Component>("MPooledObj", &MPooledObj::Reflect);
    registry.Register<MonsterObjPool, engine::Component>("MonsterObjPool", &MonsterObjPool::Reflect);
    // A record nested in MonsterFactory, so it names no base. Its registered name omits the
    // owner's prefix, unlike "Monster.TransformCenterInfo".
    registry.Register<MonsterFactory::MonsterPoolSpawnInfo>("MonsterPoolSpawnInfo",
                                                            &MonsterFactory::MonsterPoolSpawnInfo::Reflect);
    registry.Register<MonsterFactory, engine::Component>("MonsterFactory", &MonsterFactory::Reflect);
    registry.Register<Brain, engine::Component>("Brain", &Brain::Reflect);
    registry.Register<AICaptain, engine::Component>("AICaptain", &AICaptain::Reflect);
    registry.Register<MonsterSpellCaster, engine::Component>("MonsterSpellCaster",
                                                             &MonsterSpellCaster::Reflect);
    // Names MonsterSpellCaster as its base, which the line above has registered by then; keep the
    // two in this order.
    registry.Register<MeleeSpellCaster, MonsterSpellCaster>("MeleeSpellCaster", &MeleeSpellCaster::Reflect);
}

} // namespace game
