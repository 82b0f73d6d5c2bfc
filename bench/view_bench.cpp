// Drawing cost: one frame of a busy scene and a full interface at 1280 x 720, through SDL's offscreen
// driver on whatever OpenGL the machine has (Mesa's software renderer on the build machines).
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/Renderer.h"
#include "engine/view/ShapeRenderer.h"
#include "engine/view/Window.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>

namespace {

using namespace engine;

// The same point is given as both anchors, so the size is the element's own and does not stretch
// with the parent, and the position is counted from that one point.
RectTransform& Element(Runtime& runtime, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
    RectTransform& rect = RequireRectTransform(runtime.CreateObject("Element", &parent));
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// 500 shapes of every kind spread over the view, on a ground plane among them.
void BuildScene(Runtime& runtime) {
    SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition({0.0f, 6.0f, -12.0f});
    cameraObject.GetTransform().SetEulerAngles({20.0f, 0.0f, 0.0f});
    ShapeRenderer& ground = runtime.CreateObject("Ground").AddComponent<ShapeRenderer>();
    ground.shape = ShapeKind::Plane;
    ground.size = {80.0f, 1.0f, 80.0f};
    // The count starts at 1 because the ground is the first of the 500 shapes; the loop adds the
    // other 499.
    for (int i = 1; i < 500; ++i) {
        ShapeRenderer& shape = runtime.CreateObject("Shape").AddComponent<ShapeRenderer>();
        shape.shape = static_cast<ShapeKind>(i % 3);
        shape.color = {0.2f + 0.6f * static_cast<float>(i % 7) / 7.0f, 0.5f, 0.3f, 1.0f};
        // A grid of 25 columns centred on x = 0, with rows going away from the camera. Shape 30
        // has column 30 % 25 - 12 = -7 and row 1, so it stands at x = -7.7, z = 1.3. The row's
        // division is done on integers before the cast.
        const float column = static_cast<float>(i % 25) - 12.0f;
        const float row = static_cast<float>(i / 25);
        shape.GetTransform().SetPosition({column * 1.1f, 0.6f, row * 1.3f});
        shape.GetTransform().SetEulerAngles({0.0f, static_cast<float>(i * 13), 0.0f});
    }
}

// 60 elements: ten health bars with labels, ten spell buttons with a cooldown mask and a timer each.
void BuildInterface(Runtime& runtime) {
    SceneObject& canvasObject = runtime.CreateObject("Interface");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();
    Transform& root = canvasObject.GetTransform();
    for (int i = 0; i < 10; ++i) {
        const float y = -40.0f - 50.0f * static_cast<float>(i);
        // Frame, fill and label share one centre; the fill is 10 narrower and 8 lower than the
        // frame, which leaves a border of 5 at the sides and 4 above and below.
        Element(runtime, root, {0.0f, 1.0f}, {220.0f, y}, {400.0f, 36.0f}).GetObject().AddComponent<Image>();
        Image& bar = Element(runtime, root, {0.0f, 1.0f}, {220.0f, y}, {390.0f, 28.0f})
                         .GetObject()
                         .AddComponent<Image>();
        bar.type = ImageType::Filled;
        // The bars run from empty to 0.9 full, and the label agrees: bar 3 is filled to 0.3 and
        // reads "30 / 100".
        bar.fillAmount = 0.1f * static_cast<float>(i);
        bar.color = {0.9f, 0.1f, 0.1f, 1.0f};
        Element(runtime, root, {0.0f, 1.0f}, {220.0f, y}, {390.0f, 28.0f})
            .GetObject()
            .AddComponent<Text>()
            .text = std::to_string(10 * i) + " / 100";
    }
    for (int i = 0; i < 10; ++i) {
        // Two rows of five, counted leftwards and up from the bottom right corner: button 7 is in
        // column 2 of row 1, at (-440, 270). A step of 170 leaves 20 between faces of 150.
        const glm::vec2 at(-100.0f - 170.0f * static_cast<float>(i % 5),
                           100.0f + 170.0f * static_cast<float>(i / 5));
        RectTransform& face = Element(runtime, root, {1.0f, 0.0f}, at, {150.0f, 150.0f});
        face.GetObject().AddComponent<Image>();
        face.GetObject().AddComponent<Button>();
        Image& mask = Element(runtime, face.GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f})
                          .GetObject()
                          .AddComponent<Image>();
        mask.type = ImageType::Filled;
        mask.fillMethod = FillMethod::Radial360;
        mask.fillAmount = 0.09f * static_cast<float>(i + 1);
        mask.color = {0.0f, 0.0f, 0.0f, 0.6f};
        Element(runtime, face.GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f})
            .GetObject()
            .AddComponent<Text>()
            .text = std::to_string(i);
    }
}

void BM_DrawFrame(benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the window is made, because SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetEcho(false);
    Runtime runtime;
    Window window(WindowSettings{"bench", {1280, 720}, false, false});
    // Takes the drawable's real size, which may differ from the size asked for, so that the layout
    // matches the pixels drawn.
    runtime.GetSystem<Screen>().SetSize(window.DrawableSize());
    Renderer renderer;
    BuildScene(runtime);
    BuildInterface(runtime);
    // One step before the timing keeps the new objects' first frame out of the result; the loop
    // then draws the same unchanged state each time.
    runtime.StepFrame();
    for (auto _ : state) {
        renderer.DrawFrame(runtime);
        glFinish(); // the software renderer works behind the call; count its work too
    }
    // Both counters are written by hand and must follow any change to the two builders.
    state.counters["shapes"] = 500;
    state.counters["elements"] = 60;
}
// Wall time is reported because work done on a driver's other threads, or waited for in glFinish,
// does not show in this thread's processor time.
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
