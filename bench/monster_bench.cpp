// One frame of many monsters on a navigation mesh, the shipped goblin with the shipped states: a quarter
// idle at home, a quarter chasing the player, a quarter fighting and a quarter walking home, the crowd
// steering all of them around each other.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/ProjectLoader.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavigationStatic.h"
#include "engine/view/Camera.h"
#include "src/GameTypes.h"
#include "src/core/GeneralFunctions.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/monsters/MonsterChaseState.h"
#include "src/monsters/MonsterFSM.h"
#include "src/monsters/MonsterFightState.h"
#include "src/monsters/MonsterIdleState.h"
#include "src/monsters/MonsterReturnBaseState.h"
#include "src/player/PlayerDefinition.h"
#include "src/player/PlayerFsm.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Core::AI::BASE::Monster;
using Core::AI::BASE::MonsterBaseData;

void SetReference(engine::Object& owner, const char* name, engine::Object* target) {
    const engine::FieldInfo& field = *engine::TypeRegistry::Instance().TypeOf(owner)->FindField(name);
    field.reference.set(field.address(&owner), target);
}

// The goblin's record with the group's reach, leash and speeds, so that each group keeps its state for
// the whole measurement: fighters reach the player from where they stand, chasers run slowly from far
// away, walkers have a long way home.
MonsterBaseData& GroupRecord(const std::string& settings) {
    MonsterBaseData& record = engine::AssetDatabase::Current().CreateInstance<MonsterBaseData>();
    engine::JsonSerializer::FromJsonOverwrite(*engine::Resources::LoadText("MonstersData/Goblin"), record);
    engine::JsonSerializer::FromJsonOverwrite(settings, record);
    return record;
}

enum Group { Idle, Chasing, Fighting, WalkingHome };

bool Runs(const Core::FSM::MonsterFSM& fsm, const MonsterSubState* state) {
    return std::find(fsm.activesubStates.begin(), fsm.activesubStates.end(), state) !=
           fsm.activesubStates.end();
}

void BM_MonsterFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
    game::RegisterGameTypes();
    engine::Runtime runtime;
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    runtime.CreateObject("Floor").AddComponent<engine::NavigationStatic>().SetPlane({0, 0, 0}, {240, 0, 240});
    runtime.GetSystem<engine::NavSystem>().BuildNavMesh();
    runtime.CreateObject("UI Camera").SetTag("UICamera");
    runtime.FindObjectByName("UI Camera")->AddComponent<engine::Camera>();
    runtime.CreateObject("GeneralFunctions").AddComponent<CORE::General::GeneralFunctions>();

    engine::SceneObject& player = runtime.CreateObject("Player");
    auto& definition = player.AddComponent<Core::Player::PlayerDefinition>();
    definition.bonePoint = &runtime.CreateObject("BonePoint", &player.GetTransform()).GetTransform();
    Brain& brain = player.AddComponent<Brain>();
    engine::SceneObject& driver = runtime.CreateObject("Driver");
    driver.SetActive(false);
    SetReference(brain, "stateMachine", &driver.AddComponent<Core::FSM::PlayerFsm>());
    AICaptain& captain = runtime.CreateObject("AICaptain").AddComponent<AICaptain>();
    SetReference(captain, "_brain", &brain);

    const MonsterBaseData* records[] = {
        &GroupRecord(R"({"AttackRange":1.8,"areaRadius":12})"),
        &GroupRecord(R"({"AttackRange":1.0,"areaRadius":1000,"runSpeed":1})"),
        &GroupRecord(R"({"AttackRange":1000,"areaRadius":1000})"),
        &GroupRecord(R"({"AttackRange":1.8,"areaRadius":5,"walkSpeed":1})"),
    };
    const engine::SceneObject& goblin = *assets.FindPrefab("Goblin");
    const int count = static_cast<int>(state.range(0));
    std::vector<Monster*> monsters;
    for (int i = 0; i < count; ++i) {
        // Rings around the player, 20 to 100 m out, each monster on its own spot.
        const float angle = static_cast<float>(i) * 2.39996f;
        const float radius = 20.0f + 80.0f * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec3 spot{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
        engine::SceneObject& body = engine::Instantiate(goblin, spot, glm::quat(1, 0, 0, 0));
        body.SetActive(true); // stored inactive, for its spawn pools to show it
        monsters.push_back(body.GetComponent<Monster>());
    }
    runtime.StepFrames(2);
    for (int i = 0; i < count; ++i) {
        Monster& monster = *monsters[i];
        monster.Define(*records[i % 4]);
        if (i % 4 == Chasing || i % 4 == Fighting) {
            monster.isAnger = true;
        }
        if (i % 4 == WalkingHome) {
            monster.GetTransform().SetPosition(monster.basePoint() * 0.6f);
        }
    }
    runtime.StepFrames(10);

    for (auto _ : state) {
        runtime.StepFrame();
    }

    int running[4] = {0, 0, 0, 0};
    const MonsterSubState* states[4] = {assets.Find<MonsterSubState>("MonsterIdleState"),
                                        assets.Find<MonsterSubState>("MonsterChaseState"),
                                        assets.Find<MonsterSubState>("MonsterFightState"),
                                        assets.Find<MonsterSubState>("MonsterReturnBaseState")};
    for (const Monster* monster : monsters) {
        for (int group = 0; group < 4; ++group) {
            running[group] += Runs(*monster->GetComponent<Core::FSM::MonsterFSM>(), states[group]) ? 1 : 0;
        }
    }
    state.counters["idle"] = running[Idle];
    state.counters["chasing"] = running[Chasing];
    state.counters["fighting"] = running[Fighting];
    state.counters["walkingHome"] = running[WalkingHome];
}
BENCHMARK(BM_MonsterFrame)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
