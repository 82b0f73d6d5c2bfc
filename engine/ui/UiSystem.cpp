/*
 * Turns the registered root canvases into a flat list of elements in drawing order, and routes
 * touches by that same list. A layout call fills ordered_ with canvases and their root matrices,
 * WalkOrdered sorts them, and Walk goes down each tree depth-first, composing matrices, fades and
 * the nearest button. OnDraw runs the same walk without an output list, to bring transforms in
 * step with their rectangles. HitTest lays the canvases out afresh and reads the list backwards,
 * and PointerDown and Release use it to pair a press with its button. The scratch ordered_ is
 * shared, so each gathering clears it first.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/CallGuarded.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

// Composes scale, then rotation, then translation. With `flat` the z position is dropped, so
// elements of a screen-space canvas are not shifted off its plane; rotation and scale still apply
// in full.
glm::mat4 LocalMatrix(const Transform& transform, bool flat) {
    glm::vec3 position = transform.GetLocalPosition();
    if (flat) {
        position.z = 0.0f;
    }
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(transform.GetLocalRotation()) *
           glm::scale(glm::mat4(1.0f), transform.GetLocalScale());
}

} // namespace

bool ElementContains(const UiElement& element, glm::vec2 screenPoint) {
    // The element's plane maps to the screen by a homography; invert it to find the point on the plane.
    const glm::mat4& m = element.toScreen;
    // Points of the rectangle have z = 0, so the matrix's z column adds nothing, and its z row is
    // not needed for a pixel. What remains is the 3x3 map from (x, y, 1) to the homogeneous pixel.
    const glm::mat3 plane(glm::vec3(m[0][0], m[0][1], m[0][3]), glm::vec3(m[1][0], m[1][1], m[1][3]),
                          glm::vec3(m[3][0], m[3][1], m[3][3]));
    const float determinant = glm::determinant(plane);
    // The map has no inverse when the plane is seen edge-on or scaled to nothing, so no point can
    // hit it.
    if (!std::isfinite(determinant) || determinant == 0.0f) {
        return false;
    }
    const glm::vec3 onPlane = glm::inverse(plane) * glm::vec3(screenPoint, 1.0f);
    if (onPlane.z == 0.0f) {
        return false;
    }
    const glm::vec2 local(onPlane.x / onPlane.z, onPlane.y / onPlane.z);
    // The inverse also finds points on the part of the plane behind the camera, since dividing by
    // w loses its sign. Computing w again for the found point tells the two apart: it is positive
    // only in front.
    const float depth = m[0][3] * local.x + m[1][3] * local.y + m[3][3];
    return depth > 0.0f && element.rect.Contains(local);
}

// An element's transform moved or re-parented past its rect transform marks its canvas for the next draw
// step, as a rectangle set through the rect transform does.
UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
    Transform::SetMirrorHook(&Canvas::ElementChanged);
}

void UiSystem::Register(Canvas& canvas) {
    // A canvas listed twice would be laid out twice. The position in this list also breaks ties
    // between canvases with equal sort keys.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UiSystem::Unregister(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void UiSystem::FitToScreen(const Canvas& canvas, RectTransform& rect) {
    const glm::vec2 size = canvas.ScreenSizeInUnits();
    // Written only when it differs, because a rectangle that is set counts as a layout change and
    // would make OnDraw walk the whole canvas.
    if (rect.GetSizeDelta() != size) {
        rect.SetSizeDelta(size);
    }
    rect.Sync(nullptr);
}

std::optional<glm::mat4> UiSystem::ScreenRoot(Canvas& canvas) {
    RectTransform* rect = canvas.LayoutPlan().At(0, canvas.GetTransform()).rect;
    if (rect == nullptr) {
        return std::nullopt;
    }
    const glm::vec2 screen(runtime_.GetSystem<Screen>().Size());
    const float scale = canvas.ScaleFactor();
    FitToScreen(canvas, *rect);
    const UiRect own = rect->RectIn(nullptr);
    // The canvas covers the screen; its own anchored position and scale move and scale it about the
    // screen's centre.
    return glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f)) *
           LocalMatrix(canvas.GetTransform(), true) *
           glm::translate(glm::mat4(1.0f), glm::vec3(-own.Center(), 0.0f));
}

std::optional<glm::mat4> UiSystem::WorldRoot(Canvas& canvas, const glm::mat4& worldToScreen) {
    RectTransform* rect = canvas.LayoutPlan().At(0, canvas.GetTransform()).rect;
    if (rect == nullptr) {
        return std::nullopt;
    }
    // This must come before the matrix is read, which is built from the transform that Sync brings
    // in step.
    rect->Sync(nullptr);
    return worldToScreen * canvas.GetTransform().LocalToWorldMatrix();
}

// Adds the node itself before its children, so that children draw over their parent and later
// siblings over earlier ones. `button` and `alpha` are passed by value: what a node changes
// reaches its own subtree but not its siblings. `toScreen` may be null only when `out` is null.
// `parts` must be a copy outside the plan, as the recursion can grow the plan's storage.
void UiSystem::Walk(Canvas& canvas, size_t& place, Transform& node, const UiNodeParts& parts,
                    const UiRect& rect, const glm::mat4* toScreen, Button* button, float alpha,
                    std::vector<UiElement>* out) {
    // Fades and buttons matter only to what is drawn or touched.
    if (out != nullptr) {
        if (parts.group != nullptr && parts.group->IsEnabled()) {
            // Fades multiply on the way down: a group at 0.5 inside another at 0.5 shows its
            // elements at 0.25.
            alpha *= parts.group->ShownAlpha();
        }
        Button* const own = parts.button != nullptr && parts.button->IsEnabled() ? parts.button : nullptr;
        if (own != nullptr) {
            button = own;
        }
        Graphic* const graphic =
            parts.graphic != nullptr && parts.graphic->IsEnabled() ? parts.graphic : nullptr;
        if (graphic != nullptr || own != nullptr) {
            UiElement element;
            element.object = &node.GetObject();
            element.canvas = &canvas;
            element.rect = rect;
            element.toScreen = *toScreen;
            element.graphic = graphic;
            // This is the nearest enabled button, not only the node's own, so a touch on a label
            // inside a button reaches that button.
            element.button = button;
            if (graphic != nullptr) {
                // The tint comes only from a button on the same object; graphics below a button
                // keep their own colour. The fade goes into the alpha component alone.
                element.color = graphic->color * (own != nullptr ? own->Tint() : glm::vec4(1.0f));
                element.color.w *= alpha;
            }
            element.takesTouches =
                canvas.acceptsTouches && ((graphic != nullptr && graphic->raycastTarget) || own);
            out->push_back(element);
        }
    }
    const bool flat = canvas.renderMode == RenderMode::ScreenSpace;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Transform& child = *node.GetChild(i);
        // Skipped children take no place in the plan. Switching one on or off therefore shifts the
        // places after it, and their keys make the plan look those nodes up again.
        if (!child.GetObject().ActiveInHierarchy()) {
            continue;
        }
        const UiNodeParts childParts = canvas.LayoutPlan().At(++place, child);
        // A child without a rect transform keeps the default rectangle, and its own children are
        // laid out against that.
        UiRect childRect;
        if (childParts.rect != nullptr) {
            // Sync runs before LocalMatrix reads the child's transform below; the other way round
            // the element would be placed by its old position.
            childParts.rect->Sync(&rect);
            childRect = childParts.rect->RectIn(&rect);
        }
        if (out != nullptr) {
            const glm::mat4 childToScreen = *toScreen * LocalMatrix(child, flat);
            Walk(canvas, place, child, childParts, childRect, &childToScreen, button, alpha, out);
        } else {
            Walk(canvas, place, child, childParts, childRect, nullptr, button, alpha, nullptr);
        }
    }
}

// `root.rect` must not be null; the callers leave out canvases without one. Place 0 belongs to the
// canvas's own node, so its first active child takes place 1.
void UiSystem::WalkCanvas(Canvas& canvas, const UiNodeParts& root, const glm::mat4* rootToScreen,
                          std::vector<UiElement>* out) {
    size_t place = 0;
    Walk(canvas, place, canvas.GetTransform(), root, root.rect->RectIn(nullptr), rootToScreen, nullptr, 1.0f,
         out);
}

void UiSystem::WalkOrdered(std::vector<UiElement>* out) {
    // std::sort does not keep equal entries in order, so the sequence decides between them and
    // canvases with the same key do not swap from frame to frame.
    std::sort(ordered_.begin(), ordered_.end(), [](const Ordered& a, const Ordered& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    for (const Ordered& entry : ordered_) {
        WalkCanvas(*entry.canvas, entry.canvas->LayoutPlan().At(0, entry.canvas->GetTransform()),
                   &entry.rootToScreen, out);
    }
}

void UiSystem::GatherScreenCanvases() {
    ordered_.clear();
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas& canvas = *canvases_[i];
        // A nested canvas is left out because the walk of the root canvas above it already visits
        // its elements.
        if (canvas.renderMode != RenderMode::ScreenSpace || !canvas.IsRootCanvas()) {
            continue;
        }
        if (const std::optional<glm::mat4> root = ScreenRoot(canvas)) {
            ordered_.push_back({static_cast<float>(canvas.sortingOrder), i, &canvas, *root});
        }
    }
}

void UiSystem::OnDraw() {
    // A canvas whose elements did not change (a health bar that only went along with its monster and
    // turned to the camera) costs one look at the canvas itself. A screen-space canvas is fitted to the
    // screen first, which counts as a change when the screen's size in its units changed.
    for (Canvas* canvas : canvases_) {
        if (canvas->renderMode == RenderMode::ScreenSpace) {
            if (!canvas->IsRootCanvas()) {
                continue;
            }
            if (RectTransform* rect = canvas->LayoutPlan().At(0, canvas->GetTransform()).rect) {
                FitToScreen(*canvas, *rect);
            }
        }
        if (!canvas->TakeLayoutChange()) {
            continue;
        }
        const UiNodeParts root = canvas->LayoutPlan().At(0, canvas->GetTransform());
        if (root.rect == nullptr || !canvas->IsRootCanvas()) {
            continue;
        }
        root.rect->Sync(nullptr);
        WalkCanvas(*canvas, root, nullptr, nullptr);
    }
}

void UiSystem::LayoutScreenCanvases(std::vector<UiElement>& out) {
    GatherScreenCanvases();
    WalkOrdered(&out);
}

// Culling is by the canvas object's layer: a canvas on layer 5 is kept when bit 5 (value 32) is
// set in the camera's mask. The layers of the elements below are not looked at.
void UiSystem::LayoutWorldCanvases(const CanvasCamera& camera, std::vector<UiElement>& out) {
    ordered_.clear();
    const uint32_t layers = camera.VisibleLayers();
    // The camera's matrix is the same for every canvas of the frame, and far from free to make.
    const glm::mat4 worldToScreen = camera.WorldToScreenMatrix();
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas& canvas = *canvases_[i];
        if (canvas.renderMode != RenderMode::WorldSpace || !canvas.IsRootCanvas() ||
            (layers & (1u << canvas.GetObject().Layer())) == 0) {
            continue;
        }
        if (const std::optional<glm::mat4> root = WorldRoot(canvas, worldToScreen)) {
            // The w of the canvas's origin serves as its distance from the camera. It is negated
            // to put the farthest first: distances 5 and 20 give the keys -5 and -20, and -20
            // sorts first.
            const float depth = (*root)[3][3];
            ordered_.push_back({-depth, i, &canvas, *root});
        }
    }
    WalkOrdered(&out);
}

// The main camera stands in only when the canvas has no camera set. One that is set but inactive
// or disabled gives null, and HitTest then passes the canvas over.
CanvasCamera* UiSystem::EventCamera(const Canvas& canvas) const {
    CanvasCamera* camera = canvas.worldCamera.Get();
    if (camera == nullptr) {
        if (SceneObject* main = runtime_.FindWithTag("MainCamera")) {
            camera = main->GetComponent<CanvasCamera>();
        }
    }
    return camera != nullptr && camera->IsActiveAndEnabled() ? camera : nullptr;
}

std::optional<UiHit> UiSystem::HitTest(glm::vec2 screenPoint) {
    auto topmost = [&]() -> std::optional<UiHit> {
        // Goes backwards because the list is in drawing order, so the last match is the one drawn
        // on top.
        for (auto it = hitScratch_.rbegin(); it != hitScratch_.rend(); ++it) {
            if (it->takesTouches && ElementContains(*it, screenPoint)) {
                return UiHit{it->object, it->button};
            }
        }
        return std::nullopt;
    };
    hitScratch_.clear();
    LayoutScreenCanvases(hitScratch_);
    // A hit here ends the search, as screen-space canvases come before every world-space one
    // whatever their sorting order.
    if (std::optional<UiHit> hit = topmost()) {
        return hit;
    }
    hitScratch_.clear();
    ordered_.clear();
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas& canvas = *canvases_[i];
        if (canvas.renderMode != RenderMode::WorldSpace || !canvas.acceptsTouches || !canvas.IsRootCanvas()) {
            continue;
        }
        const CanvasCamera* camera = EventCamera(canvas);
        if (camera == nullptr) {
            continue;
        }
        if (const std::optional<glm::mat4> root = WorldRoot(canvas, camera->WorldToScreenMatrix())) {
            // Each distance is measured from the canvas's own event camera, which may differ
            // between canvases.
            ordered_.push_back({-(*root)[3][3], i, &canvas, *root});
        }
    }
    WalkOrdered(&hitScratch_);
    return topmost();
}

// The result tells whether the interface was hit, not whether a button was pressed: a touch on a
// plain graphic or a disabled button still returns true.
bool UiSystem::PointerDown(int pointerId, glm::vec2 screenPoint) {
    const std::optional<UiHit> hit = HitTest(screenPoint);
    if (!hit) {
        return false;
    }
    Button* button = hit->button;
    const bool alreadyHeld = std::any_of(presses_.begin(), presses_.end(),
                                         [&](const Press& press) { return press.pointerId == pointerId; });
    // A button is held by one pointer at a time and a pointer holds one button, so Release can
    // find the press by pointer id alone.
    if (button != nullptr && button->IsInteractable() && !button->IsPressed() && !alreadyHeld) {
        // The press is recorded before the listeners run, so it is in place even if one of them
        // throws or releases the pointer.
        presses_.push_back({pointerId, Handle<Button>(button)});
        CallGuarded([button] { button->Press(); });
    }
    return true;
}

void UiSystem::Release(int pointerId, const glm::vec2* releasePoint) {
    const auto found = std::find_if(presses_.begin(), presses_.end(),
                                    [&](const Press& press) { return press.pointerId == pointerId; });
    if (found == presses_.end()) {
        return;
    }
    // The handle is copied out first because erasing invalidates `found`. The press is gone before
    // any listener runs, so a second release of the same pointer does nothing.
    const Handle<Button> pressed = found->button;
    presses_.erase(found);
    Button* button = pressed.Get();
    // A button destroyed or disabled while held gets no release call.
    if (button == nullptr || !button->IsActiveAndEnabled()) {
        return;
    }
    bool click = false;
    if (releasePoint != nullptr && button->IsInteractable()) {
        const std::optional<UiHit> hit = HitTest(*releasePoint);
        // Buttons are compared, not elements, so a finger that slid from a button's label to its
        // background still clicks. A cancelled touch has no release point and never clicks.
        click = hit && hit->button == button;
    }
    CallGuarded([button, click] { button->Release(click); });
}

void UiSystem::PointerUp(int pointerId, glm::vec2 screenPoint) {
    Release(pointerId, &screenPoint);
}

void UiSystem::PointerCancel(int pointerId) {
    Release(pointerId, nullptr);
}

} // namespace engine
