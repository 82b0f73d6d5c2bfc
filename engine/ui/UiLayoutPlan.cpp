/*
 * Keeps two caches for the walk over a canvas, both checked against a key made of a node's
 * address, its object's components-version and its component count. One holds the component
 * pointers found at each place of the walk, the other the chain of ancestors above a node. An
 * entry is replaced only when its key differs, so an unchanged tree costs comparisons alone.
 */
#include "engine/ui/UiLayoutPlan.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiNodeKey UiNodeKey::Of(const Transform& node) {
    const SceneObject& object = node.GetObject();
    return {&node, object.ComponentsVersion(), object.Components().size()};
}

// The parts are returned as a copy because a later, higher place may grow the vector and move its
// entries while the caller still uses these.
UiNodeParts UiLayoutPlan::At(size_t place, const Transform& node) {
    if (place >= nodes_.size()) {
        nodes_.resize(place + 1);
    }
    UiNodeParts& parts = nodes_[place];
    const UiNodeKey key = UiNodeKey::Of(node);
    if (!(parts.key == key)) {
        const SceneObject& object = node.GetObject();
        parts = {key, object.GetComponent<RectTransform>(), object.GetComponent<CanvasGroup>(),
                 object.GetComponent<Button>(), object.GetComponent<Graphic>()};
    }
    return parts;
}

bool UiAncestry::Changed(const Transform& node) {
    size_t depth = 0;
    bool changed = false;
    for (const Transform* up = node.GetParent(); up != nullptr; up = up->GetParent(), ++depth) {
        const UiNodeKey key = UiNodeKey::Of(*up);
        if (depth == ancestors_.size()) {
            // Room for the usual depths at once: a pooled canvas asked again under its pool, deeper than
            // anywhere it was drawn, allocates nothing in a warm frame.
            if (ancestors_.capacity() == 0) {
                ancestors_.reserve(kUsualDepth);
            }
            ancestors_.push_back(key);
            changed = true;
        } else if (!(ancestors_[depth] == key)) {
            ancestors_[depth] = key;
            changed = true;
        }
    }
    // The loop cannot see a chain that only lost its top: with three ancestors remembered and two
    // found, both match, and the length alone tells the change.
    if (depth != ancestors_.size()) {
        ancestors_.resize(depth);
        changed = true;
    }
    return changed;
}

} // namespace engine
