#pragma once
// A group of monsters, the spawn pool: initTime seconds after it is enabled it places one monster at each
// spawn point with a random heading and shows them all 1000 ms later. A monster that comes back to it
// respawns spawnTime seconds later at its own point, as that point stood at the fill.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Task.h"
#include "src/monsters/MPooledObj.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

namespace CORE::General {

class MonsterObjPool : public engine::Component {
public:
    int32_t ID = 0; // the pool's identity, stored at each fill; nothing reads it
    // Every monster clone, under its item component's identity; entries are never removed.
    std::unordered_map<int32_t, engine::Handle<MPooledObj>> pooledObjects;

    // Each enable starts another fill after initTime: enabled twice, the pool places two monsters a point.
    void OnEnable() override;

    // Takes a monster back (it is reset by its own return) and starts one respawn.
    void ReturnToPool(MPooledObj& pooledObject);
    // After spawnTime seconds of game time, shows the monster most recently returned at its own spawn
    // point with a new heading. An empty stack by then is an error in the log, and nothing is shown.
    void SpawnNewMonster();

    static void Reflect(engine::TypeBuilder<MonsterObjPool>& type);

protected:
    // One AddItem per spawn point, at the point's world position as it is now.
    void SetupPool();
    // Places and registers one monster at the point and starts the step that shows it 1000 ms later.
    virtual void AddItem(const glm::vec3& spawnpoint);
    bool IsStackEmpty() const { return stack.empty(); }

    float spawnTime = 0.0f; // respawn: seconds of game time from a return. [Limit: >= 0]
    float initTime = 0.0f;  // seconds of game time from the enable step to the fill. [Limit: >= 0]

private:
    // The activation step: 1000 ms after a fill's AddItem, shows every monster waiting in the stack, the
    // last point's first. A fill of N points starts N of them; the first empties the stack.
    engine::Task<> PooledObjActive();
    // The waits of these steps are bound to the pool: a pool destroyed meanwhile ends them with a
    // missing-reference error instead of being touched.
    engine::Task<> FillAfterInitTime();
    engine::Task<> RespawnAfterSpawnTime();
    MPooledObj& PopTop();

    engine::Handle<MPooledObj> objectToPool;
    std::vector<engine::Handle<MPooledObj>> stack; // last in, first out
    std::vector<engine::Handle<engine::Transform>> spawnList;
    // Each monster's spawn point, under its item component's identity: where its point stood at the fill.
    std::unordered_map<int32_t, glm::vec3> monsterdDictionary;
};

} // namespace CORE::General
