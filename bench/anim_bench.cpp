// Animator costs: one frame of many animators whose parameters change every frame, as walking characters
// and monsters drive them.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

// Eight states in a ring, each left at its exit time or on a parameter, one any-state transition on a
// trigger, six parameters of every type, and a speed multiplier.
std::unique_ptr<engine::AnimatorController> MakeRing() {
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->SetName("Ring");
    // The benchmark changes only Speed, Attack and Hit. Grounded stays true, Combo stays 0 and
    // AttackSpeed stays 1, so the conditions on the first two hold throughout.
    controller->parameters = {{"Speed", AnimatorParameterType::Float, 0.0f, 0, false},
                              {"Grounded", AnimatorParameterType::Bool, 0.0f, 0, true},
                              {"Attack", AnimatorParameterType::Trigger, 0.0f, 0, false},
                              {"Combo", AnimatorParameterType::Int, 0.0f, 0, false},
                              {"AttackSpeed", AnimatorParameterType::Float, 1.0f, 0, false},
                              {"Hit", AnimatorParameterType::Trigger, 0.0f, 0, false}};
    engine::AnimatorLayer layer;
    layer.name = "Base";
    for (int i = 0; i < 8; ++i) {
        engine::AnimatorState state;
        state.name = "State" + std::to_string(i);
        // Lengths run from 0.3 for State0 to 1.0 for State7, so the states do not all take equally
        // long; the even ones loop.
        state.length = 0.3f + 0.1f * static_cast<float>(i);
        state.loop = i % 2 == 0;
        state.speedParameter = "AttackSpeed";
        // The modulo closes the ring: State7 leads back to State0.
        const std::string next = "State" + std::to_string((i + 1) % 8);
        engine::AnimatorTransition onSpeed;
        onSpeed.destination = next;
        // The benchmark's speeds are 0 to 1.2 in steps of 0.2, so 0.6 and above pass this
        // threshold: four frames out of seven.
        onSpeed.conditions = {{"Speed", AnimatorConditionMode::Greater, 0.5f},
                              {"Grounded", AnimatorConditionMode::If, 0.0f}};
        engine::AnimatorTransition onAttack;
        onAttack.destination = next;
        onAttack.conditions = {{"Attack", AnimatorConditionMode::If, 0.0f},
                               {"Combo", AnimatorConditionMode::Less, 3.0f}};
        engine::AnimatorTransition atEnd;
        atEnd.destination = next;
        atEnd.hasExitTime = true;
        atEnd.exitTime = 0.9f;
        state.transitions = {onAttack, onSpeed, atEnd};
        layer.states.push_back(state);
    }
    engine::AnimatorTransition hit;
    hit.destination = "State0";
    hit.conditions = {{"Hit", AnimatorConditionMode::If, 0.0f}};
    layer.anyStateTransitions = {hit};
    controller->layers = {layer};
    return controller;
}

// The timed part of an iteration is setting the parameters of all animators plus one runtime
// frame; building the controller and the animators stays outside.
void BM_Animators(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    const auto controller = MakeRing();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        engine::Animator& animator = runtime.CreateObject("Animated").AddComponent<engine::Animator>();
        // All animators share the one controller, which the local unique_ptr goes on owning.
        animator.controller = controller.get();
        animators.push_back(&animator);
    }
    // Hashed once here, so that the loop does not measure string hashing.
    const int32_t speed = engine::Animator::StringToHash("Speed");
    const int32_t attack = engine::Animator::StringToHash("Attack");
    const int32_t hit = engine::Animator::StringToHash("Hit");
    // An untimed first frame, so that its one-off work stays out of the measurement.
    runtime.StepFrame();
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            engine::Animator& animator = *animators[i];
            // Adding the index staggers the animators: in frame 3 animator 0 gets 0.6 while
            // animator 4 gets 0.
            animator.SetFloat(speed, static_cast<float>((frame + static_cast<int64_t>(i)) % 7) * 0.2f);
            // Each animator is triggered every tenth frame, but a different tenth of them each
            // time: 100 of 1000 per frame.
            if ((frame + static_cast<int64_t>(i)) % 10 == 0) {
                animator.SetTrigger(attack);
            }
            // Rarer than the attack: 10 or 11 of 1000 animators per frame.
            if ((frame + static_cast<int64_t>(i)) % 97 == 0) {
                animator.SetTrigger(hit);
            }
        }
        runtime.StepFrame();
    }
}
// The argument is the number of animators, so the reported time is for one frame of 1000.
BENCHMARK(BM_Animators)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
