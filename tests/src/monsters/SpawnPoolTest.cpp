// Spawn pools: the delayed fill, the activation a second later, the corpse wait, the return and the respawn
// at each monster's own point; and the factory that adds groups on a level-up.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "src/monsters/MPooledObj.h"
#include "src/monsters/MonsterFactory.h"
#include "src/monsters/MonsterObjPool.h"
#include "tests/src/core/SerializedFields.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using CORE::General::MonsterObjPool;
using CORE::General::MPooledObj;

// Stands in for the monster's body: it notes when and where its object was shown or hidden.
class SpawnProbe : public engine::Component {
public:
    struct Step {
        bool shown;
        double time;
        glm::vec3 position;
    };
    void OnEnable() override { Note(true); }
    void OnDisable() override { Note(false); }
    void Note(bool shown) {
        steps.push_back({shown, engine::Time::GameTime(), GetTransform().GetPosition()});
        if (shown) {
            shownOrder.push_back(GetTransform().GetPosition());
        }
    }
    std::vector<Step> steps;
    static inline std::vector<glm::vec3> shownOrder; // every probe's, in the order they were shown
};

class SpawnPoolScene : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestType<SpawnProbe, engine::Component>("SpawnProbe");
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCapture();
        SpawnProbe::shownOrder.clear();
        engine::SceneObject& goblin = runtime.CreateObject("Goblin");
        goblin.SetActive(false);
        goblin.GetTransform().SetLocalScale(glm::vec3(1.5f));
        goblin.AddComponent<SpawnProbe>();
        monsterTemplate = &goblin.AddComponent<MPooledObj>();
    }
    void TearDown() override { engine::Log::SetCapture(false); }

    engine::Transform& Point(const glm::vec3& position) {
        engine::Transform& point = runtime.CreateObject("Spawn Point").GetTransform();
        point.SetPosition(position);
        return point;
    }

    // A pool over these points, enabled at once.
    MonsterObjPool& MakePool(std::vector<engine::Handle<engine::Transform>> spawnList, float initTime,
                             float spawnTime, float corpseTime) {
        monsterTemplate->lifeTime = corpseTime;
        engine::SceneObject& object = runtime.CreateObject("Goblin Pool");
        object.SetActive(false);
        MonsterObjPool& pool = object.AddComponent<MonsterObjPool>();
        testing_support::SetValue(pool, "initTime", initTime);
        testing_support::SetValue(pool, "spawnTime", spawnTime);
        testing_support::SetReference(pool, "objectToPool", monsterTemplate);
        testing_support::SetValue(pool, "spawnList", spawnList);
        object.SetActive(true);
        return pool;
    }

    // The pool's monsters in the order of its spawn points (their fill order).
    static std::vector<MPooledObj*> Monsters(const MonsterObjPool& pool) {
        std::vector<MPooledObj*> monsters;
        for (const auto& [id, monster] : pool.pooledObjects) {
            monsters.push_back(monster.Get());
        }
        std::sort(monsters.begin(), monsters.end(), [](const MPooledObj* a, const MPooledObj* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        return monsters;
    }
    static const SpawnProbe& Probe(const MPooledObj& monster) {
        return *monster.GetObject().GetComponent<SpawnProbe>();
    }

    // Steps frames until the monster's object is shown, at most `seconds` of game time.
    bool StepUntilShown(const MPooledObj& monster, double seconds) {
        const double end = runtime.GameTime() + seconds;
        while (!monster.GetObject().ActiveSelf() && runtime.GameTime() < end) {
            runtime.StepFrame();
        }
        return monster.GetObject().ActiveSelf();
    }

    engine::Runtime runtime;
    MPooledObj* monsterTemplate = nullptr;
    static constexpr double frame = 1.0 / 60.0;
};

TEST_F(SpawnPoolScene, InactiveClonesAppearAtTheInitialTimePlusOneSecond) {
    MonsterObjPool& pool = MakePool({&Point({1, 0, 2})}, 0.5f, 3.0f, 2.0f);
    runtime.StepSeconds(0.5 + frame);
    const std::vector<MPooledObj*> monsters = Monsters(pool);
    ASSERT_EQ(monsters.size(), 1u) << "filled after the initial time";
    EXPECT_FALSE(monsters[0]->GetObject().ActiveSelf()) << "a template stored inactive gives hidden clones";
    EXPECT_EQ(monsters[0]->GetTransform().GetPosition(), glm::vec3(1, 0, 2));
    EXPECT_EQ(monsters[0]->GetTransform().GetParent(), nullptr);

    ASSERT_TRUE(StepUntilShown(*monsters[0], 2.0));
    const double shownAt = Probe(*monsters[0]).steps.front().time;
    EXPECT_GE(shownAt, 1.5);
    EXPECT_LT(shownAt, 1.5 + 2 * frame);
}

TEST_F(SpawnPoolScene, MonstersAreShownLastPointFirst) {
    MonsterObjPool& pool =
        MakePool({&Point({1, 0, 0}), &Point({2, 0, 0}), &Point({3, 0, 0})}, 0.0f, 1.0f, 1.0f);
    runtime.StepSeconds(1.1);
    EXPECT_EQ(Monsters(pool).size(), 3u);
    EXPECT_EQ(SpawnProbe::shownOrder, (std::vector<glm::vec3>{{3, 0, 0}, {2, 0, 0}, {1, 0, 0}}));
}

TEST_F(SpawnPoolScene, AnEmptySpawnListMakesNothing) {
    const size_t objectsBefore = runtime.ObjectCount();
    MonsterObjPool& pool = MakePool({}, 0.0f, 1.0f, 1.0f);
    runtime.StepSeconds(2.0);
    EXPECT_TRUE(pool.pooledObjects.empty());
    EXPECT_EQ(runtime.ObjectCount(), objectsBefore + 1) << "only the pool itself";
}

TEST_F(SpawnPoolScene, APointThatNamesNoTransformEndsTheFillAfterThePointsBeforeIt) {
    engine::Transform& point = Point({9, 0, 9});
    const engine::Handle<engine::Transform> gone(&point);
    runtime.Destroy(point.GetObject());
    runtime.StepFrame();
    MonsterObjPool& pool = MakePool({&Point({1, 0, 0}), gone, &Point({3, 0, 0})}, 0.0f, 1.0f, 1.0f);
    runtime.StepSeconds(1.1);
    const std::vector<MPooledObj*> monsters = Monsters(pool);
    ASSERT_EQ(monsters.size(), 1u);
    EXPECT_TRUE(monsters[0]->GetObject().ActiveSelf())
        << "the monster before the bad point is shown as usual";
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "spawnList", false), 1);
}

// Monsters A and B return in that order, within the respawn time of each other: the first respawn brings
// back the newest return, B, at B's point; the second brings A at A's.
TEST_F(SpawnPoolScene, TwoReturnsWithinTheRespawnTimeComeBackNewestFirstEachAtItsOwnPoint) {
    MonsterObjPool& pool = MakePool({&Point({1, 0, 0}), &Point({2, 0, 0})}, 0.0f, 2.0f, 0.5f);
    runtime.StepSeconds(1.1);
    const std::vector<MPooledObj*> monsters = Monsters(pool);
    MPooledObj& a = *monsters[0];
    MPooledObj& b = *monsters[1];
    a.GetTransform().SetPosition({7, 0, 7}); // wherever they fell
    b.GetTransform().SetPosition({8, 0, 8});
    a.ReturnToPoolWithDelay().Forget();
    runtime.StepSeconds(0.5);
    b.ReturnToPoolWithDelay().Forget();
    runtime.StepSeconds(0.6);
    ASSERT_FALSE(a.GetObject().ActiveSelf());
    ASSERT_FALSE(b.GetObject().ActiveSelf());

    ASSERT_TRUE(StepUntilShown(b, 2.0));
    EXPECT_FALSE(a.GetObject().ActiveSelf()) << "the first respawn takes the newest return";
    EXPECT_EQ(b.GetTransform().GetPosition(), glm::vec3(2, 0, 0));
    ASSERT_TRUE(StepUntilShown(a, 1.0));
    EXPECT_EQ(a.GetTransform().GetPosition(), glm::vec3(1, 0, 0));
}

TEST_F(SpawnPoolScene, APointMovedAfterTheFillDoesNotMoveItsRespawn) {
    engine::Transform& point = Point({4, 0, 4});
    MonsterObjPool& pool = MakePool({&point}, 0.0f, 0.5f, 0.5f);
    runtime.StepSeconds(1.1);
    point.SetPosition({-4, 0, -4});
    MPooledObj& monster = *Monsters(pool)[0];
    monster.ReturnToPoolWithDelay().Forget();
    runtime.StepSeconds(0.6);
    ASSERT_TRUE(StepUntilShown(monster, 1.0));
    EXPECT_EQ(monster.GetTransform().GetPosition(), glm::vec3(4, 0, 4));
}

// After its return a monster rests under the pool at its recorded local scale, so a scaled pool scales it.
TEST_F(SpawnPoolScene, AReturnedMonsterRestsUnderThePoolAtItsRecordedScale) {
    MonsterObjPool& pool = MakePool({&Point({1, 0, 0})}, 0.0f, 5.0f, 0.0f);
    pool.GetTransform().SetLocalScale(glm::vec3(2.0f));
    runtime.StepSeconds(1.1);
    MPooledObj& monster = *Monsters(pool)[0];
    EXPECT_NEAR(monster.GetTransform().GetLossyScale().x, 1.5f, 1e-6f) << "a root keeps the template's scale";
    monster.ReturnToPoolWithDelay().Forget();
    runtime.StepFrames(2);
    EXPECT_EQ(monster.GetTransform().GetParent(), &pool.GetTransform());
    EXPECT_NEAR(monster.GetTransform().GetLocalScale().x, 1.5f, 1e-6f);
    EXPECT_NEAR(monster.GetTransform().GetLossyScale().x, 3.0f, 1e-6f);
}

// A zero corpse time and a zero respawn time lose no monster: neither wait resumes inside the call that
// starts it, so the respawn comes after the return has hidden the monster, and it is shown again.
TEST_F(SpawnPoolScene, ZeroCorpseAndRespawnTimesLoseNoMonster) {
    MonsterObjPool& pool = MakePool({&Point({1, 0, 0})}, 0.0f, 0.0f, 0.0f);
    runtime.StepSeconds(1.1);
    MPooledObj& monster = *Monsters(pool)[0];
    const SpawnProbe& probe = Probe(monster);
    ASSERT_EQ(probe.steps.size(), 1u);

    monster.ReturnToPoolWithDelay().Forget();
    EXPECT_TRUE(monster.GetObject().ActiveSelf()) << "the corpse wait is never over inside its own call";
    runtime.StepFrames(3);
    ASSERT_EQ(probe.steps.size(), 3u);
    EXPECT_FALSE(probe.steps[1].shown);
    EXPECT_TRUE(probe.steps[2].shown);
    EXPECT_GT(probe.steps[2].time, probe.steps[1].time) << "the respawn comes in a later frame";
    EXPECT_TRUE(monster.GetObject().ActiveSelf());
    EXPECT_EQ(monster.GetTransform().GetPosition(), glm::vec3(1, 0, 0));

    // And it keeps going round: a second death comes back the same way.
    monster.ReturnToPoolWithDelay().Forget();
    runtime.StepFrames(3);
    EXPECT_TRUE(monster.GetObject().ActiveSelf());
    EXPECT_EQ(probe.steps.size(), 5u);
}

// A later fill's activation step may empty the stack before a respawn wait ends: that respawn is an error
// in the log and shows nothing more.
TEST_F(SpawnPoolScene, ARespawnThatFindsTheStackEmptyIsAnError) {
    MonsterObjPool& pool = MakePool({&Point({1, 0, 0})}, 0.0f, 3.0f, 0.0f);
    runtime.StepSeconds(1.1);
    MPooledObj& first = *Monsters(pool)[0];
    first.ReturnToPoolWithDelay().Forget();
    runtime.StepFrames(2);
    pool.GetObject().SetActive(false);
    pool.GetObject().SetActive(true); // a second fill, whose activation also shows the returned monster
    runtime.StepSeconds(1.1);
    EXPECT_EQ(pool.pooledObjects.size(), 2u);
    EXPECT_TRUE(first.GetObject().ActiveSelf());
    runtime.StepSeconds(2.0);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "no monster waiting to respawn", false), 1);
}

// A pool or monster destroyed while a wait runs (a scene unloaded under them) ends that wait with an error
// in the log; nothing touches the freed objects.
TEST_F(SpawnPoolScene, APoolOrMonsterDestroyedDuringAWaitEndsItWithAnError) {
    MonsterObjPool& pool = MakePool({&Point({1, 0, 0}), &Point({2, 0, 0})}, 0.0f, 1.0f, 1.0f);
    runtime.StepSeconds(1.1);
    const std::vector<MPooledObj*> monsters = Monsters(pool);
    monsters[0]->ReturnToPoolWithDelay().Forget();
    runtime.Destroy(monsters[0]->GetObject());
    runtime.StepSeconds(1.1);
    monsters[1]->ReturnToPoolWithDelay().Forget();
    runtime.StepSeconds(1.1); // returned, its respawn wait running
    runtime.Destroy(pool.GetObject());
    runtime.StepSeconds(1.1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "MissingReferenceError", false), 2);
}

class MonsterFactoryScene : public SpawnPoolScene {
protected:
    void SetUp() override {
        SpawnPoolScene::SetUp();
        engine::SceneObject& object = runtime.CreateObject("MonsterFactory");
        factory = &object.AddComponent<MonsterFactory>();
        poolTemplate = &MakePool({}, 0.0f, 1.0f, 1.0f);
        poolTemplate->GetObject().SetActive(false);
    }

    MonsterFactory::MonsterPoolSpawnInfo Entry(int32_t level, engine::Transform* point) {
        return {level, point, poolTemplate};
    }
    void Configure(const std::vector<MonsterFactory::MonsterPoolSpawnInfo>& entries) {
        testing_support::SetValue(*factory, "monsterPools", entries);
    }
    std::vector<MonsterObjPool*> Pools() const {
        std::vector<MonsterObjPool*> pools;
        runtime.FindComponents(pools, true);
        std::erase(pools, poolTemplate);
        return pools;
    }

    MonsterFactory* factory = nullptr;
    MonsterObjPool* poolTemplate = nullptr;
};

TEST_F(MonsterFactoryScene, ALevelWithoutEntriesCreatesNothing) {
    Configure({Entry(2, &Point({0, 0, 5}))});
    factory->SpawnPool(3);
    factory->SpawnPool(1);
    EXPECT_TRUE(Pools().empty());
}

TEST_F(MonsterFactoryScene, TwoEntriesOfALevelCreateBothInListOrderEachUnderItsPoint) {
    engine::Transform& north = Point({0, 0, 5});
    engine::Transform& south = Point({0, 0, -5});
    Configure({Entry(2, &north), Entry(3, &Point({9, 0, 0})), Entry(2, &south)});
    factory->SpawnPool(2);
    const std::vector<MonsterObjPool*> pools = Pools();
    ASSERT_EQ(pools.size(), 2u);
    EXPECT_EQ(pools[0]->GetTransform().GetParent(), &north);
    EXPECT_EQ(pools[1]->GetTransform().GetParent(), &south);
    factory->SpawnPool(2);
    EXPECT_EQ(Pools().size(), 4u) << "nothing records which levels were spawned";
}

TEST_F(MonsterFactoryScene, AnEntryWithoutTemplateEndsTheCallAndLeavesTheRestUnvisited) {
    Configure({Entry(2, &Point({0, 0, 5})), {2, nullptr, nullptr}, Entry(2, &Point({0, 0, -5}))});
    EXPECT_THROW(factory->SpawnPool(2), engine::MissingReferenceError);
    EXPECT_EQ(Pools().size(), 1u);
}

} // namespace
