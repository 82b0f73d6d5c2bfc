#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"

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

void RectTransform::Sync() {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        Sync(nullptr);
        return;
    }
    const UiRect parentRect = parent->GetRect();
    Sync(&parentRect);
}

void RectTransform::Sync(const UiRect* parentRect) {
    Transform& transform = GetTransform();
    const Transform* parent = transform.GetParent();
    const int32_t parentId = parent == nullptr ? 0 : parent->GetInstanceID();
    const glm::vec2 reference = AnchorReference(parentRect);
    const glm::vec3 local = transform.GetLocalPosition();
    const glm::vec2 localXY(local.x, local.y);
    if (synced_ && parentId != syncedParent_) {
        // Re-parented: the transform's new local position is the truth, measured from the new anchors.
        anchoredPosition_ = localXY - reference;
    } else if (synced_ && localXY != syncedLocal_) {
        // Moved through the transform: keep the move, measured from the anchors it was made against.
        anchoredPosition_ = localXY - syncedReference_;
    }
    const glm::vec2 wanted = reference + anchoredPosition_;
    if (wanted != localXY) {
        transform.SetLocalPosition({wanted.x, wanted.y, local.z});
    }
    synced_ = true;
    syncedParent_ = parentId;
    syncedLocal_ = wanted;
    syncedReference_ = reference;
}

glm::vec2 RectTransform::GetAnchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Sync();
    anchoredPosition_ = position;
    Sync();
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    Sync();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    Sync();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    Sync();
    pivot_ = pivot;
    Sync();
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
