#pragma once
// Places an interface element inside its parent's rectangle: anchors (fractions of the parent), a pivot
// (a fraction of the element itself), the anchored position of the pivot relative to the anchors, and
// the size beyond the anchors' span. Rotation and scale stay the object's transform's; the transform's
// local x and y are kept equal to what the anchored position says, so either may be moved. Inside a
// parent's rectangle the anchored position decides at the first sync (it is what scene data gives); with
// no parent rectangle (a canvas, an element out in the world) the anchors are the origin and the
// transform's position decides.
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {

template <typename T>
class TypeBuilder;

// A rectangle in an element's own space (its pivot at the origin), y up.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
};

class RectTransform final : public Component {
public:
    static void Reflect(TypeBuilder<RectTransform>& type);

    glm::vec2 GetAnchoredPosition();
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 GetSizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size);
    glm::vec2 GetAnchorMin() const { return anchorMin_; }
    glm::vec2 GetAnchorMax() const { return anchorMax_; }
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    glm::vec2 GetPivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    // The transform's local scale, as interface code reaches it.
    glm::vec3 GetLocalScale() const;
    void SetLocalScale(const glm::vec3& scale);

    // The element's rectangle in its own space, from its parent's current rectangle.
    UiRect GetRect() const;

    // Brings the transform's local x and y in line with the anchored position: a transform moved since
    // the last call changes the anchored position, a parent rectangle that changed moves the transform.
    // The getters do it for the element they read; the interface does it for every element of a canvas
    // in the draw step of a frame in which an element of it came, a rectangle of it was set (through the
    // setters here, or by the screen) or an element's transform was moved or re-parented by itself, and
    // whenever it lays the canvas out to draw it or to find what a touch lands on. Turning or scaling an
    // element, or moving what its canvas hangs under, changes no rectangle and costs no walk.
    void Sync();

    // The same, for a caller that walks down the tree and already knows the parent's rectangle (null
    // when the parent is no interface element).
    void Sync(const UiRect* parentRect);
    UiRect RectIn(const UiRect* parentRect) const;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    glm::vec2 AnchorReference(const UiRect* parentRect) const;
    const RectTransform* ParentRect() const;
    std::optional<UiRect> CurrentParentRect() const;
    // Takes a move made through the transform into the anchored position.
    void Absorb(const Transform& transform, const UiRect* parentRect);
    // Puts the transform where the anchored position says.
    void Apply(Transform& transform, const UiRect* parentRect);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 pivot_{0.5f};

    // What the last sync left behind, to tell who moved since.
    bool synced_ = false;
    int32_t syncedParent_ = 0; // instance id of the parent transform, 0 for none
    glm::vec2 syncedLocal_{0.0f};
    glm::vec2 syncedReference_{0.0f};
};

// The object's rect transform, added when it has none yet: every interface element needs a rectangle.
RectTransform& RequireRectTransform(SceneObject& object);

} // namespace engine
