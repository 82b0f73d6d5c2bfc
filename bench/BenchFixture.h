#pragma once
// What the game's frame benchmarks build alike: settings written the way loaded data writes them, the
// player's brain with the monsters' captain, and rings of shipped goblins kept in each of their states.
#include "engine/core/Object.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <array>
#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>
#include <vector>

class AICaptain;
class Brain;
namespace Core::AI::BASE {
class Monster;
}
namespace engine {
class Runtime;
class SceneObject;
} // namespace engine

namespace bench {

void SetReference(engine::Object& owner, const char* name, engine::Object* target);

template <typename V>
void SetField(engine::Object& owner, const char* name, V value) {
    const engine::FieldInfo& field = *engine::TypeRegistry::Instance().TypeOf(owner)->FindField(name);
    *static_cast<V*>(field.address(&owner)) = value;
}

// A brain on `owner` with its player driver (kept inactive) and a captain that registers monsters with it.
struct Targeting {
    Brain* brain = nullptr;
    AICaptain* captain = nullptr;
};
Targeting AddTargeting(engine::Runtime& runtime, engine::SceneObject& owner);

// The shipped goblin placed `count` times in rings from `inner` to `outer` metres around `centre` (where the
// player stands), a quarter each kept idle at home, chasing, fighting and walking home for as long as a
// benchmark runs: each group's record gives it the reach, leash and speeds that hold it in its state. The
// project must be loaded; the constructor steps the frames that bring every monster into its state.
class MonsterRings {
public:
    enum Group { Idle, Chasing, Fighting, WalkingHome, GroupCount };

    MonsterRings(engine::Runtime& runtime, int count, glm::vec3 centre, float inner, float outer);

    // How many monsters run each group's sub state now, as the counters "idle", "chasing", "fighting" and
    // "walkingHome".
    void ReportStates(benchmark::State& state) const;
    const std::vector<Core::AI::BASE::Monster*>& Monsters() const { return monsters_; }

private:
    std::vector<Core::AI::BASE::Monster*> monsters_;
};

} // namespace bench
