/*
 * Sets up what the benchmarks measure: a brain wired to a driver and a captain, and goblins spread
 * over a spiral and held in four states. MonsterRings makes one record per group, places the
 * bodies, lets them run, applies the records and lets them run again. ReportStates then checks the
 * outcome by counting the sub states that are active. The record and state tables both follow the
 * order of the Group enum, so a change to one needs the others changed too.
 */
#include "bench/BenchFixture.h"

#include "engine/core/Runtime.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/Resources.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/monsters/MonsterFSM.h"
#include "src/monsters/MonsterSubState.h"
#include "src/player/PlayerFsm.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bench {

using Core::AI::BASE::Monster;
using Core::AI::BASE::MonsterBaseData;

// Writes through the setter registered for the field, at the field's address inside the owner. The
// name must be that of a registered reference field of the owner's type, as the lookup's result is
// used directly.
void SetReference(engine::Object& owner, const char* name, engine::Object* target) {
    const engine::FieldInfo& field = *engine::TypeRegistry::Instance().TypeOf(owner)->FindField(name);
    field.reference.set(field.address(&owner), target);
}

Targeting AddTargeting(engine::Runtime& runtime, engine::SceneObject& owner) {
    Brain& brain = owner.AddComponent<Brain>();
    engine::SceneObject& driver = runtime.CreateObject("Driver");
    driver.SetActive(false);
    SetReference(brain, "stateMachine", &driver.AddComponent<Core::FSM::PlayerFsm>());
    AICaptain& captain = runtime.CreateObject("AICaptain").AddComponent<AICaptain>();
    SetReference(captain, "_brain", &brain);
    return {&brain, &captain};
}

namespace {

// The goblin's record with a group's settings over it.
MonsterBaseData& GroupRecord(const std::string& settings) {
    MonsterBaseData& record = engine::AssetDatabase::Current().CreateInstance<MonsterBaseData>();
    // The goblin's data must go in first: the group's few keys then replace theirs, and fields
    // they do not name keep the goblin's values.
    engine::JsonSerializer::FromJsonOverwrite(*engine::Resources::LoadText("MonstersData/Goblin"), record);
    engine::JsonSerializer::FromJsonOverwrite(settings, record);
    return record;
}

} // namespace

// The index modulo GroupCount picks a monster's group and record: monsters 0, 4 and 8 idle, 1, 5
// and 9 chase. The groups are thus mixed evenly along the spiral.
MonsterRings::MonsterRings(engine::Runtime& runtime, int count, glm::vec3 centre, float inner, float outer) {
    // Fighters reach the player from where they stand, chasers run slowly from far away, walkers have a
    // long way home.
    const MonsterBaseData* records[GroupCount] = {
        &GroupRecord(R"({"AttackRange":1.8,"areaRadius":12})"),
        &GroupRecord(R"({"AttackRange":1.0,"areaRadius":1000,"runSpeed":1})"),
        &GroupRecord(R"({"AttackRange":1000,"areaRadius":1000})"),
        &GroupRecord(R"({"AttackRange":1.8,"areaRadius":5,"walkSpeed":1})"),
    };
    const engine::SceneObject& goblin = *engine::AssetDatabase::Current().FindPrefab("Goblin");
    for (int i = 0; i < count; ++i) {
        // Each monster on its own spot of a spiral.
        const float angle = static_cast<float>(i) * 2.39996f;
        // Grows evenly with the index and stops short of the outer radius: from 5 to 40 with 100
        // monsters, number 50 stands at 22.5 and the last at 39.65.
        const float radius = inner + (outer - inner) * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec3 spot = centre + glm::vec3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
        engine::SceneObject& body = engine::Instantiate(goblin, spot, glm::quat(1, 0, 0, 0));
        body.SetActive(true); // stored inactive, for its spawn pools to show it
        monsters_.push_back(body.GetComponent<Monster>());
    }
    // Run before the loop below, so that the records and the new positions reach monsters that
    // have already been stepped.
    runtime.StepFrames(2);
    for (int i = 0; i < count; ++i) {
        Monster& monster = *monsters_[i];
        monster.Define(*records[i % GroupCount]);
        if (i % GroupCount == Chasing || i % GroupCount == Fighting) {
            monster.isAnger = true;
        }
        if (i % GroupCount == WalkingHome) {
            // Puts the monster at 60% of the way from the centre to its base point: with a base 20
            // m out it stands at 12 m and has 8 m to walk home.
            monster.GetTransform().SetPosition(centre + (monster.basePoint() - centre) * 0.6f);
        }
    }
    runtime.StepFrames(10);
}

void MonsterRings::ReportStates(benchmark::State& state) const {
    const engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    const MonsterSubState* states[GroupCount] = {assets.Find<MonsterSubState>("MonsterIdleState"),
                                                 assets.Find<MonsterSubState>("MonsterChaseState"),
                                                 assets.Find<MonsterSubState>("MonsterFightState"),
                                                 assets.Find<MonsterSubState>("MonsterReturnBaseState")};
    int running[GroupCount] = {0, 0, 0, 0};
    for (const Monster* monster : monsters_) {
        for (int group = 0; group < GroupCount; ++group) {
            const auto& active = monster->GetComponent<Core::FSM::MonsterFSM>()->activesubStates;
            // Tests the sub states that are active, not the group the monster was placed in, so a
            // monster that slipped out of its state shows up in the counters. One with two of
            // these states active counts in both.
            running[group] += std::find(active.begin(), active.end(), states[group]) != active.end() ? 1 : 0;
        }
    }
    state.counters["idle"] = running[Idle];
    state.counters["chasing"] = running[Chasing];
    state.counters["fighting"] = running[Fighting];
    state.counters["walkingHome"] = running[WalkingHome];
}

} // namespace bench
