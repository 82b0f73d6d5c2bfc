// The spells' costs: a whole cast of each spell from its request to the end of its timeline, per frame,
// against the same player standing idle; and one damage roll, bare and through a spell (with its on-hit
// notification).
#include "engine/core/Log.h"
#include "src/combat/DamageRoll.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "tests/src/combat/SpellFixture.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using spelltest::Set;
using spelltest::SpellFixture;

// A ready player with a target in range and no cooldowns, so that every iteration can cast again.
struct CastingPlayer {
    CastingPlayer() {
        engine::Log::SetEcho(false);
        for (Core::Player::Spell::Spell* spell : spells) {
            Set(*spell, "_cooldown", 0.0f);
        }
        engine::SceneObject& goblin = f.runtime.CreateObject("Goblin");
        goblin.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        Core::AI::BASE::Monster& monster = goblin.AddComponent<Core::AI::BASE::Monster>();
        monster.playerTransform = &f.player->GetTransform();
        monster.isDead = false;
        f.fsm->CurrentTarget = &monster;
        f.runtime.StepFrames(3);
    }
    // Seconds of the frames run, and how many.
    template <typename Frames>
    double Timed(int& frames, Frames&& run) {
        const auto start = std::chrono::steady_clock::now();
        frames = run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    SpellFixture f;
    Core::Player::Spell::Spell* spells[4] = {&f.basicShot, &f.mindBlow, &f.hopeFall, &f.descentTears};
};

void BM_SpellCast(benchmark::State& state) {
    CastingPlayer player;
    SpellFixture& f = player.f;
    Core::Player::Spell::Spell& spell = *player.spells[state.range(0)];
    double seconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        int ran = 0;
        seconds += player.Timed(ran, [&] {
            if (&spell == &f.descentTears) {
                f.descentTears.Aim(*f.fsm);
                f.descentTears.areaLocation = {2.0f, 0.0f, 3.0f};
            }
            spell.Call(*f.fsm);
            return f.StepUntilSlotFree() + 1;
        });
        frames += ran;
        if (f.casts == 0) {
            state.SkipWithError("the spell did not cast");
            break;
        }
    }
    state.SetLabel(spell.GetName());
    state.counters["frame_us"] = frames == 0 ? 0.0 : seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_SpellCast)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same player's frame while nothing is cast: the base that BM_SpellCast's frame_us is held against.
void BM_SpellCastIdleFrame(benchmark::State& state) {
    CastingPlayer player;
    for (auto _ : state) {
        player.f.runtime.StepFrame();
    }
}
BENCHMARK(BM_SpellCastIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_DamageRoll(benchmark::State& state) {
    CastingPlayer player;
    SpellFixture& f = player.f;
    const engine::Handle<engine::Transform> target(&f.player->GetTransform());
    f.critChance.Value = 25.0f;
    f.critRate.Value = 50.0f;
    int64_t total = 0;
    if (state.range(0) == 0) {
        const Core::Player::Spell::Damage band = f.basicShot.DamageOnHit();
        for (auto _ : state) {
            total += Core::Player::Spell::DamageRoll::Roll(band, 25.0f, 50.0f, target).Amount;
        }
        state.SetLabel("band roll");
    } else {
        for (auto _ : state) {
            total += f.basicShot.DefineDamage(target).Result().Amount;
            f.hits.clear();
        }
        state.SetLabel("spell roll with its notification");
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_DamageRoll)->Arg(0)->Arg(1);

} // namespace
