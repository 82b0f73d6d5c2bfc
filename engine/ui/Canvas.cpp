#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("acceptsTouches", &Canvas::acceptsTouches);
}

// At shutdown objects go without their disable step: leave the system's list here too.
Canvas::~Canvas() {
    if (registered_) {
        OnDisable();
    }
}

void Canvas::Awake() {
    RequireRectTransform(GetObject());
}

void Canvas::OnEnable() {
    GetObject().GetRuntime().GetSystem<UiSystem>().Register(*this);
    registered_ = true;
    ElementChanged(GetTransform());
}

void Canvas::MarkCanvasesBelow(const Transform& node) {
    for (const Transform* child : node.Children()) {
        if (Canvas* canvas = child->GetObject().GetComponent<Canvas>()) {
            canvas->layoutChanged_ = true;
        }
        MarkCanvasesBelow(*child);
    }
}

// The canvases below stop being part of this one once it is gone, and are laid out on their own.
void Canvas::OnDestroy() {
    if (!GetObject().IsPendingDestroy()) {
        MarkCanvasesBelow(GetTransform());
    }
}

void Canvas::OnDisable() {
    if (UiSystem* system = GetObject().GetRuntime().FindSystem<UiSystem>()) {
        system->Unregister(*this);
    }
    registered_ = false;
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->IsEnabled()) {
        return 1.0f;
    }
    return scaler->ScaleFor(GetObject().GetRuntime().GetSystem<Screen>().Size());
}

glm::vec2 Canvas::ScreenSizeInUnits() const {
    return glm::vec2(GetObject().GetRuntime().GetSystem<Screen>().Size()) / ScaleFactor();
}

// Stops at the first canvas with none above it, so that an element of a monster's health bar never looks
// through the monster's own components.
void Canvas::ElementChanged(const Transform& element) {
    for (const Transform* node = &element; node != nullptr; node = node->GetParent()) {
        if (Canvas* canvas = node->GetObject().GetComponent<Canvas>();
            canvas != nullptr && canvas->IsRootCanvas()) {
            canvas->layoutChanged_ = true;
            return;
        }
    }
}

bool Canvas::TakeLayoutChange() {
    const bool changed = layoutChanged_;
    layoutChanged_ = false;
    return changed;
}

bool Canvas::IsRootCanvas() const {
    if (ancestry_.Changed(GetTransform())) {
        isRoot_ = true;
        for (const Transform* up = GetTransform().GetParent(); up != nullptr && isRoot_;
             up = up->GetParent()) {
            isRoot_ = up->GetObject().GetComponent<Canvas>() == nullptr;
        }
    }
    return isRoot_;
}

} // namespace engine
