#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/monsters/EffectedBonus.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/monsters/StatBase.h"

namespace game {

// Registers the monster's driver, states, conditions, body, data record and hit handler.
void RegisterMonsterTypes(engine::TypeRegistry& registry) {
    using namespace Core::AI::BASE;

    // The data record and its small types.
    registry.Register<EffectedBonus, engine::DataAsset>("EffectedBonus", &EffectedBonus::Reflect);
    registry.Register<StatBase, engine::DataAsset>("StatBase", &StatBase::Reflect);
    registry.Register<MonsterBaseData::StatPoint>("MonsterBaseData.StatPoint",
                                                  &MonsterBaseData::StatPoint::Reflect);
    registry.Register<MonsterBaseData::Stats>("MonsterBaseData.Stats", &MonsterBaseData::Stats::Reflect);
    registry.Register<MonsterBaseData, engine::DataAsset>("MonsterBaseData", &MonsterBaseData::Reflect);
    registry.Register<MonsterBaseData::NewMonster>("MonsterBaseData.NewMonster",
                                                   &MonsterBaseData::NewMonster::Reflect);
    registry.Register<MeleeMonsterBase, MonsterBaseData>("MeleeMonsterBase")
        .Menu("MeleeMonster", "CORE/Monster/Data/Melee");

    // The body.
    registry.Register<Monster::TransformCenterInfo>("Monster.TransformCenterInfo",
                                                    &Monster::ReflectTransformCenterInfo);
    registry.Register<Monster, engine::Component>("Monster", &Monster::Reflect);
}

} // namespace game
