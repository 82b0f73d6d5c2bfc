// The player's own work in one frame of the gameplay scene: the walking controller's move and camera turn,
// the state machine's late step and the animator's advance, with the joystick held and turning.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/input/InputRelay.h"
#include "src/GameTypes.h"
#include "src/player/PlayerFsm.h"
#include "src/player/ThirdPersonController.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>

namespace {

void BM_PlayerFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    engine::RuntimeSettings settings;
    settings.dataDirectory = (std::filesystem::temp_directory_path() / "runewake-bench-player").string();
    engine::Runtime runtime(settings);
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    runtime.LoadSceneNow(1);
    runtime.StepFrames(2);
    engine::SceneObject& player = *runtime.FindObjectByName("Player");
    ThirdPersonController& controller = *player.GetComponent<ThirdPersonController>();
    Core::FSM::PlayerFsm& fsm = *player.GetComponent<Core::FSM::PlayerFsm>();
    engine::Animator& animator = *player.GetComponent<engine::Animator>();
    engine::InputRelay& relay = *player.GetComponent<engine::InputRelay>();
    relay.LookInput({0.5f, 0.0f});
    float heading = 0.0f;
    for (auto _ : state) {
        // A slow circle keeps the player inside the glade, turning and changing speed as it goes.
        heading += 0.01f;
        relay.MoveInput({std::sin(heading), std::cos(heading) * 0.9f});
        controller.Update();
        animator.Advance(1.0f / 60.0f);
        fsm.LateUpdate();
        controller.LateUpdate();
    }
    std::filesystem::remove_all(settings.dataDirectory);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
