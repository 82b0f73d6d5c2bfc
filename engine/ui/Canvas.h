#pragma once
// The root of a tree of interface elements. A screen-space canvas covers the screen (sized by its canvas
// scaler, placed and scaled further by its own anchored position and scale) and is drawn over the scene in
// sorting order. A world-space canvas stands in the world where its transform puts it, in canvas units
// scaled by that transform; it takes touches through its event camera (the main camera when none is set).
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/UiLayoutPlan.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

template <typename T>
class TypeBuilder;

enum class RenderMode : int32_t { ScreenSpace = 0, WorldSpace = 1 };
constexpr EnumRange<RenderMode> EnumRangeOf(RenderMode) {
    return {RenderMode::ScreenSpace, RenderMode::WorldSpace};
}

class Canvas final : public Component {
public:
    static void Reflect(TypeBuilder<Canvas>& type);

    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpace;
    Handle<CanvasCamera> worldCamera; // the event camera
    int32_t sortingOrder = 0;
    // Whether touches on its elements belong to the interface; bars that only show a value can let them
    // through to the joystick and look area.
    bool acceptsTouches = true;

    // Pixels per canvas unit of a screen-space canvas (1 without a canvas scaler).
    float ScaleFactor() const;
    // The screen's size in canvas units: the size of a screen-space root canvas.
    glm::vec2 ScreenSizeInUnits() const;
    // False for a canvas inside another canvas's tree: it is drawn as part of that one.
    bool IsRootCanvas() const;
    // The interface system's memory of this canvas's elements.
    UiLayoutPlan& LayoutPlan() { return layoutPlan_; }

    // Tells the root canvas at or above the element that its elements' transforms are to be brought in
    // step with their rect transforms at the next draw step: an element came, or a rectangle changed.
    static void ElementChanged(const Transform& element);
    // Whether such a change waits; the interface takes it (clearing it) when it brings the canvas in step.
    bool TakeLayoutChange();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Marks every canvas in the node's subtree as changed.
    static void MarkCanvasesBelow(const Transform& node);

    bool registered_ = false;
    bool layoutChanged_ = true;
    UiLayoutPlan layoutPlan_;
    // Whether a canvas stands above, asked again only when the chain of ancestors changes.
    mutable UiAncestry ancestry_;
    mutable bool isRoot_ = true; // what an empty chain says
};

} // namespace engine
