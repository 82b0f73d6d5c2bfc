#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/Canvas.h"

#include <optional>

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("pivot", &RectTransform::pivot_);
}

// A root canvas lays out from its own rectangle alone, whatever it hangs under.
const RectTransform* RectTransform::ParentRect() const {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
        return nullptr;
    }
    const Transform* parent = GetTransform().GetParent();
    return parent == nullptr ? nullptr : parent->GetObject().GetComponent<RectTransform>();
}

UiRect RectTransform::RectIn(const UiRect* parentRect) const {
    glm::vec2 size = sizeDelta_;
    if (parentRect != nullptr) {
        size += (anchorMax_ - anchorMin_) * parentRect->size;
    }
    return {-pivot_ * size, size};
}

UiRect RectTransform::GetRect() const {
    // A screen-space root canvas is as large as the screen in its own units, whatever it stored last.
    if (const Canvas* canvas = GetComponent<Canvas>();
        canvas != nullptr && canvas->renderMode == RenderMode::ScreenSpace && canvas->IsRootCanvas()) {
        const glm::vec2 size = canvas->ScreenSizeInUnits();
        return {-pivot_ * size, size};
    }
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return RectIn(nullptr);
    }
    const UiRect parentRect = parent->GetRect();
    return RectIn(&parentRect);
}

glm::vec2 RectTransform::AnchorReference(const UiRect* parentRect) const {
    if (parentRect == nullptr) {
        return glm::vec2(0.0f);
    }
    const glm::vec2 low = parentRect->min + anchorMin_ * parentRect->size;
    const glm::vec2 high = parentRect->min + anchorMax_ * parentRect->size;
    return low + (high - low) * pivot_;
}

std::optional<UiRect> RectTransform::CurrentParentRect() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return std::nullopt;
    }
    return parent->GetRect();
}

void RectTransform::Sync() {
    const std::optional<UiRect> parentRect = CurrentParentRect();
    Sync(parentRect ? &*parentRect : nullptr);
}

void RectTransform::Sync(const UiRect* parentRect) {
    Transform& transform = GetTransform();
    Absorb(transform, parentRect);
    Apply(transform, parentRect);
}

void RectTransform::Absorb(const Transform& transform, const UiRect* parentRect) {
    const Transform* parent = transform.GetParent();
    const int32_t parentId = parent == nullptr ? 0 : parent->GetInstanceID();
    const glm::vec3 local = transform.GetLocalPosition();
    const glm::vec2 localXY(local.x, local.y);
    if (parentRect == nullptr) {
        // Nothing to anchor to (a canvas, or an element out in the world): the transform says where it is.
        anchoredPosition_ = localXY;
    } else if (synced_ && parentId != syncedParent_) {
        // Re-parented: the transform's new local position is the truth, measured from the new anchors.
        anchoredPosition_ = localXY - AnchorReference(parentRect);
    } else if (synced_ && localXY != syncedLocal_) {
        // Moved through the transform: keep the move, measured from the anchors it was made against.
        anchoredPosition_ = localXY - syncedReference_;
    }
}

void RectTransform::Apply(Transform& transform, const UiRect* parentRect) {
    const glm::vec2 reference = AnchorReference(parentRect);
    const glm::vec3 local = transform.GetLocalPosition();
    const glm::vec2 wanted = reference + anchoredPosition_;
    if (wanted != glm::vec2(local.x, local.y)) {
        // The layout's own write is no news to the canvas that made it.
        const bool mirrored = transform.IsMirrored();
        transform.SetMirrored(false);
        transform.SetLocalPosition({wanted.x, wanted.y, local.z});
        transform.SetMirrored(mirrored);
    }
    const Transform* parent = transform.GetParent();
    synced_ = true;
    syncedParent_ = parent == nullptr ? 0 : parent->GetInstanceID();
    syncedLocal_ = wanted;
    syncedReference_ = reference;
}

// An element that comes (created, or shown again) takes its place at the next draw step, and so does one
// whose transform is moved or re-parented past it from now on.
void RectTransform::OnEnable() {
    GetTransform().SetMirrored(true);
    Canvas::ElementChanged(GetTransform());
}

void RectTransform::OnDestroy() {
    GetTransform().SetMirrored(false);
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    sizeDelta_ = size;
    Canvas::ElementChanged(GetTransform());
}

glm::vec2 RectTransform::GetAnchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    const std::optional<UiRect> parentRect = CurrentParentRect();
    Transform& transform = GetTransform();
    Absorb(transform, parentRect ? &*parentRect : nullptr);
    anchoredPosition_ = position;
    Apply(transform, parentRect ? &*parentRect : nullptr);
    Canvas::ElementChanged(GetTransform());
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    Sync();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    Sync();
    Canvas::ElementChanged(GetTransform());
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    Sync();
    pivot_ = pivot;
    Sync();
    Canvas::ElementChanged(GetTransform());
}

RectTransform& RequireRectTransform(SceneObject& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) {
        return *existing;
    }
    return object.AddComponent<RectTransform>();
}

glm::vec3 RectTransform::GetLocalScale() const {
    return GetTransform().GetLocalScale();
}

void RectTransform::SetLocalScale(const glm::vec3& scale) {
    GetTransform().SetLocalScale(scale);
}

} // namespace engine
