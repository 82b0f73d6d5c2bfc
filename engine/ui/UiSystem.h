#pragma once
// The interface's system: the live canvases, their layout (from rect transforms to screen pixels), the
// question whether a screen point lands on the interface, and the routing of touches to buttons.
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutPlan.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

namespace engine {

class Button;
class Canvas;
class CanvasCamera;
class Graphic;
class Runtime;
class SceneObject;
class Transform;

// One interface element laid out for the screen, in drawing order.
struct UiElement {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    UiRect rect;
    // From the element's own space (x, y, 0, 1) to homogeneous screen pixels (divide x and y by w).
    glm::mat4 toScreen{1.0f};
    Graphic* graphic = nullptr; // null for a button without a graphic of its own
    Button* button = nullptr;   // the button on the element or the nearest one above it in its canvas
    glm::vec4 color{1.0f};      // the graphic's colour, tinted by a button on the same object
    // A raycast-target graphic, or a button of its own, on a canvas that takes touches.
    bool takesTouches = false;
};

struct UiHit {
    SceneObject* object = nullptr;
    Button* button = nullptr;
};

class UiSystem final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::Interface; }
    explicit UiSystem(Runtime& runtime);

    // Keeps every element's transform in step with its rect transform, headless or not: walks the
    // canvases that an element came to or whose rectangles were set since the last draw step (see
    // RectTransform::Sync).
    void OnDraw() override;

    // Screen-space canvases, lowest sorting order first. Appends to `out`.
    void LayoutScreenCanvases(std::vector<UiElement>& out);
    // World-space canvases on layers the camera sees, farthest first. Appends to `out`.
    void LayoutWorldCanvases(const CanvasCamera& camera, std::vector<UiElement>& out);

    // The topmost element that takes touches under the screen point: screen-space canvases first, then
    // world-space ones through their event cameras, nearest first.
    std::optional<UiHit> HitTest(glm::vec2 screenPoint);
    bool IsOverInterface(glm::vec2 screenPoint) { return HitTest(screenPoint).has_value(); }

    // Touch routing (engine/InterfaceInput connects it to input). A touch that goes down on the interface
    // belongs to it (the result is true): it presses the interactable button it lands on; its release
    // releases that button, and clicks it when it ends over the same button. Listener errors are logged
    // and the frame goes on.
    bool PointerDown(int pointerId, glm::vec2 screenPoint);
    void PointerUp(int pointerId, glm::vec2 screenPoint);
    void PointerCancel(int pointerId);

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct Press {
        int pointerId;
        Handle<Button> button;
    };
    struct Ordered {
        float key;
        size_t sequence; // breaks ties by registration order
        Canvas* canvas;
        glm::mat4 rootToScreen;
    };

    // Sizes a screen-space root canvas's rectangle for the screen.
    void FitToScreen(const Canvas& canvas, RectTransform& rect);
    // Sizes a screen-space root canvas for the screen and gives the matrix of its rectangle.
    std::optional<glm::mat4> ScreenRoot(Canvas& canvas);
    // Brings a world-space root canvas's own rect transform in step and gives the matrix of its space.
    std::optional<glm::mat4> WorldRoot(Canvas& canvas, const glm::mat4& worldToScreen);
    // Lays out the node's children and below; `place` counts the nodes visited in the canvas's plan.
    // Without `out` it only keeps the transforms in step with the rect transforms.
    void Walk(Canvas& canvas, size_t& place, Transform& node, const UiNodeParts& parts, const UiRect& rect,
              const glm::mat4* toScreen, Button* button, float alpha, std::vector<UiElement>* out);
    // Walks a root canvas from its own node, whose parts the plan gave as `root`.
    void WalkCanvas(Canvas& canvas, const UiNodeParts& root, const glm::mat4* rootToScreen,
                    std::vector<UiElement>* out);
    // Walks the canvases gathered in ordered_, in ascending key order.
    void WalkOrdered(std::vector<UiElement>* out);
    void GatherScreenCanvases();
    void Release(int pointerId, const glm::vec2* releasePoint);
    CanvasCamera* EventCamera(const Canvas& canvas) const;

    Runtime& runtime_;
    std::vector<Canvas*> canvases_;
    std::vector<Press> presses_;
    std::vector<Ordered> ordered_; // scratch, kept to avoid allocating each frame
    std::vector<UiElement> hitScratch_;
};

// Whether the screen point falls inside the element's rectangle (and in front of its camera).
bool ElementContains(const UiElement& element, glm::vec2 screenPoint);

} // namespace engine
