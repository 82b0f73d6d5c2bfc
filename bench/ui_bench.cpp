// The interface's cost per frame for many world-space canvases: the shipped monster health bar (a canvas
// with a name, a level and a filled bar over its back) under each of N stand-in monsters, spread out and
// turned to the camera. A tenth of the bars change their fill and their level label every frame, as
// struck monsters do; neither is part of the layout.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "src/GameTypes.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

class HealthBars {
public:
    HealthBars(engine::Runtime& runtime, int count) {
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(false);
        engine::SceneObject& cameraObject = runtime.CreateObject("UI Camera");
        cameraObject.SetTag("UICamera");
        camera_ = &cameraObject.AddComponent<engine::Camera>();
        cameraObject.GetTransform().SetPosition({0.0f, 30.0f, -60.0f});
        cameraObject.GetTransform().SetEulerAngles({25.0f, 0.0f, 0.0f});
        const engine::SceneObject& bar = *engine::AssetDatabase::Current().FindPrefab("MonsterHealthBar");
        for (int i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;
            const float radius = 5.0f + 45.0f * static_cast<float>(i) / static_cast<float>(count);
            engine::SceneObject& monster = runtime.CreateObject("Monster");
            monster.GetTransform().SetPosition({std::cos(angle) * radius, 0.0f, std::sin(angle) * radius});
            engine::SceneObject& canvas = engine::Instantiate(bar, &monster.GetTransform());
            canvas.SetActive(true);
            canvas.GetTransform().SetLocalPosition({0.0f, 2.2f, 0.0f});
            fills_.push_back(
                canvas.GetTransform().Find("HealthBar")->GetObject().GetComponent<engine::Image>());
            levels_.push_back(canvas.GetTransform().Find("Level")->GetObject().GetComponent<engine::Text>());
        }
        runtime.StepFrames(2); // created, started, laid out and turned once
    }

    // What the struck monsters among them show this frame.
    void StrikeATenth(int frame) {
        for (size_t i = static_cast<size_t>(frame) % 10; i < fills_.size(); i += 10) {
            fills_[i]->fillAmount = 0.5f + 0.5f * std::sin(static_cast<float>(frame + static_cast<int>(i)));
            levels_[i]->text.assign(1, static_cast<char>('1' + (frame % 9)));
        }
    }

    const engine::Camera& Camera() const { return *camera_; }

private:
    engine::Camera* camera_ = nullptr;
    std::vector<engine::Image*> fills_;
    std::vector<engine::Text*> levels_;
};

engine::Runtime& ProjectRuntime(std::unique_ptr<engine::Runtime>& runtime) {
    game::RegisterGameTypes();
    runtime = std::make_unique<engine::Runtime>();
    engine::LoadProject(*runtime, RUNEWAKE_ASSETS_DIR);
    return *runtime;
}

// The draw step of a headless frame: keeping the bars' transforms in step with their rect transforms.
void BM_WorldBarsDrawStep(benchmark::State& state) {
    std::unique_ptr<engine::Runtime> owner;
    engine::Runtime& runtime = ProjectRuntime(owner);
    HealthBars bars(runtime, static_cast<int>(state.range(0)));
    engine::UiSystem& ui = runtime.GetSystem<engine::UiSystem>();
    int frame = 0;
    for (auto _ : state) {
        bars.StrikeATenth(++frame);
        ui.OnDraw();
    }
}
BENCHMARK(BM_WorldBarsDrawStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The bars laid out for drawing through the camera: every element with its matrix, colour and fill.
void BM_WorldBarsLayout(benchmark::State& state) {
    std::unique_ptr<engine::Runtime> owner;
    engine::Runtime& runtime = ProjectRuntime(owner);
    HealthBars bars(runtime, static_cast<int>(state.range(0)));
    engine::UiSystem& ui = runtime.GetSystem<engine::UiSystem>();
    std::vector<engine::UiElement> elements;
    int frame = 0;
    for (auto _ : state) {
        bars.StrikeATenth(++frame);
        elements.clear();
        ui.LayoutWorldCanvases(bars.Camera(), elements);
        benchmark::DoNotOptimize(elements.data());
    }
    state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_WorldBarsLayout)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
