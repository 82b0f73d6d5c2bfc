/*
 * Clones the pool templates configured for one player level and keeps a handle to each clone. With
 * entries for levels 2, 3 and 3, SpawnPool(3) creates two groups and SpawnPool(4) none.
 */
#include "src/monsters/MonsterFactory.h"

#include "engine/data/cloning/Instantiate.h"
#include "src/core/RequireField.h"

void MonsterFactory::SpawnPool(int32_t playerlevel) {
    for (const MonsterPoolSpawnInfo& entry : monsterPools) {
        if (entry.spawnLevel != playerlevel) {
            continue;
        }
        // The template is required only of matching entries, since the level test above has
        // already skipped the others.
        const CORE::General::MonsterObjPool& pool =
            CORE::General::RequireField(entry.monsterPool, *this, "monsterPools.monsterPool");
        // Without a spawn point the group is a root, as a clone without a parent is.
        spawnedPools.emplace_back(&engine::Instantiate(pool, entry.spawnPoint.Get()));
    }
}

void MonsterFactory::MonsterPoolSpawnInfo::Reflect(engine::TypeBuilder<MonsterPoolSpawnInfo>& type) {
    type.Field("spawnLevel", &MonsterPoolSpawnInfo::spawnLevel)
        .Field("spawnPoint", &MonsterPoolSpawnInfo::spawnPoint)
        .Field("monsterPool", &MonsterPoolSpawnInfo::monsterPool);
}

void MonsterFactory::Reflect(engine::TypeBuilder<MonsterFactory>& type) {
    type.Field("monsterPools", &MonsterFactory::monsterPools)
        .Operation<int32_t>("SpawnPool", &MonsterFactory::SpawnPool);
}
