#pragma once
// Adds groups of monsters as the player levels up, a single-instance service: on reaching a level, every
// spawn pool configured for exactly that level is created under its spawn point. Groups present from the
// start are spawn pools placed in the gameplay scene.
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/Singleton.h"
#include "src/monsters/MonsterObjPool.h"

#include <cstdint>
#include <vector>

class MonsterFactory : public CORE::General::Singleton<MonsterFactory> {
public:
    // One configured group.
    struct MonsterPoolSpawnInfo {
        int32_t spawnLevel = 0;                                    // the player level that creates this group
        engine::Handle<engine::Transform> spawnPoint;              // the group's parent
        engine::Handle<CORE::General::MonsterObjPool> monsterPool; // the spawn pool's template

        static void Reflect(engine::TypeBuilder<MonsterPoolSpawnInfo>& type);
    };

    // Creates, in list order, every configured group of this level; a second call creates them again. An
    // entry without a template ends the call with an error, leaving the entries after it unvisited.
    void SpawnPool(int32_t playerlevel);

    static void Reflect(engine::TypeBuilder<MonsterFactory>& type);

private:
    std::vector<MonsterPoolSpawnInfo> monsterPools;
    std::vector<engine::Handle<CORE::General::MonsterObjPool>> spawnedPools; // in creation order
};
