/*
 * Fills a pool with one monster per spawn point and brings returned monsters back after a delay.
 * Enabling it waits initTime, then SetupPool clones the monsters onto the stack, and
 * PooledObjActive switches them on a second later. ReturnToPool pushes onto the same stack and
 * starts a wait of spawnTime, which ends by popping one monster. monsterdDictionary keeps each
 * monster's point under its instance id, so a monster reappears where it was first placed.
 */
#include "src/monsters/MonsterObjPool.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/task/Delays.h"
#include "src/core/RequireField.h"

namespace CORE::General {

namespace {

// A heading about the vertical axis, uniformly from 0 to 360 degrees, both ends included.
glm::quat RandomHeading() {
    return engine::EulerToQuat({0.0f, engine::SharedRandom().Range(0.0f, 360.0f), 0.0f});
}

} // namespace

void MonsterObjPool::OnEnable() {
    FillAfterInitTime().Forget();
}

void MonsterObjPool::ReturnToPool(MPooledObj& pooledObject) {
    // Pushed before the wait begins, so the respawn has a monster to pop.
    stack.emplace_back(&pooledObject);
    SpawnNewMonster();
}

void MonsterObjPool::SpawnNewMonster() {
    RespawnAfterSpawnTime().Forget();
}

void MonsterObjPool::SetupPool() {
    // The count is read at every turn, as the points are visited.
    for (size_t index = 0; index < spawnList.size(); ++index) {
        const engine::Transform& point = RequireField(spawnList[index], *this, "spawnList");
        AddItem(point.GetPosition());
    }
}

void MonsterObjPool::AddItem(const glm::vec3& spawnpoint) {
    const glm::quat heading = RandomHeading();
    MPooledObj& monster =
        engine::Instantiate(RequireField(objectToPool, *this, "objectToPool"), spawnpoint, heading);
    monsterdDictionary.emplace(monster.GetInstanceID(), spawnpoint);
    monster.Init(*this);
    stack.emplace_back(&monster);
    pooledObjects.emplace(monster.GetInstanceID(), &monster);
    PooledObjActive().Forget();
}

MPooledObj& MonsterObjPool::PopTop() {
    // The entry leaves the stack before the handle is checked, so a failed check does not leave it
    // on top.
    const engine::Handle<MPooledObj> top = stack.back();
    stack.pop_back();
    return top.Checked();
}

engine::Task<> MonsterObjPool::PooledObjActive() {
    co_await engine::DelayMilliseconds(1000);
    // Each added monster starts its own task. With three points, the first to wake activates all
    // three and the others find the stack empty.
    while (!IsStackEmpty()) {
        // The monster's enable step runs inside this call.
        PopTop().GetObject().SetActive(true);
    }
}

engine::Task<> MonsterObjPool::FillAfterInitTime() {
    co_await engine::DelaySeconds(initTime);
    ID = GetInstanceID();
    SetupPool();
}

engine::Task<> MonsterObjPool::RespawnAfterSpawnTime() {
    co_await engine::DelaySeconds(spawnTime);
    if (IsStackEmpty()) {
        throw engine::InvalidOperationError("spawn pool on '" + GetObject().GetName() +
                                            "' has no monster waiting to respawn");
    }
    // The last monster returned comes out first: if A and then B are waiting, the first wait to
    // end brings back B, at B's own point.
    MPooledObj& monster = PopTop();
    const glm::quat heading = RandomHeading();
    const auto point = monsterdDictionary.find(monster.GetInstanceID());
    if (point == monsterdDictionary.end()) {
        throw engine::InvalidOperationError("monster '" + monster.GetObject().GetName() +
                                            "' was not placed by the spawn pool on '" +
                                            GetObject().GetName() + "'");
    }
    engine::Transform& pose = monster.GetTransform();
    // The pose is set before activation, so the enable step already sees the new place and
    // heading.
    pose.SetPosition(point->second);
    pose.SetRotation(heading);
    monster.GetObject().SetActive(true);
}

void MonsterObjPool::Reflect(engine::TypeBuilder<MonsterObjPool>& type) {
    type.Field("spawnTime", &MonsterObjPool::spawnTime)
        .Field("initTime", &MonsterObjPool::initTime)
        .Field("objectToPool", &MonsterObjPool::objectToPool)
        .Field("spawnList", &MonsterObjPool::spawnList);
}

} // namespace CORE::General
