#pragma once
// What the interface's walk over one canvas needs of each element (its rect transform, canvas group, button
// and graphic), found once and kept for as long as the tree and the elements' components stay as they were.
// Looking components up by type on every element of a thousand health bars every frame cost more than the
// layout itself.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Button;
class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;

// Who a node of the tree is and which components it has, cheap to compare every frame: read from one cache
// line of the node's object. An object's components-version is new at every component added and never
// another object's, so with the list's length it tells a list that changed, or another object at the
// same address.
struct UiNodeKey {
    const Transform* transform = nullptr;
    uint32_t componentsVersion = 0;
    size_t componentCount = 0;

    static UiNodeKey Of(const Transform& node);
    bool operator==(const UiNodeKey&) const = default;
};

struct UiNodeParts {
    UiNodeKey key;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    Graphic* graphic = nullptr;
};

class UiLayoutPlan {
public:
    // The parts of the node visited in the given place of a depth-first walk over the canvas's active
    // elements, found again only when another node or a changed one stands there now. Grows (and so
    // allocates) only when the tree does.
    UiNodeParts At(size_t place, const Transform& node);

private:
    std::vector<UiNodeParts> nodes_;
};

// Whether the chain of ancestors above a node is still the one last seen, so that a question answered from
// it (is there a canvas above?) need not be asked again.
class UiAncestry {
public:
    // True when the chain changed since the last call, which then remembers it (a node with no parent has
    // the same, empty chain from the start).
    bool Changed(const Transform& node);

private:
    static constexpr size_t kUsualDepth = 8;
    std::vector<UiNodeKey> ancestors_;
};

} // namespace engine
