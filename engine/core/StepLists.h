#pragma once
// The components the frame loop visits in each repeating step (fixed step, per frame, late): only those
// whose type overrides the step, in creation order, each beside the one flag the loop tests (started,
// enabled and active in the hierarchy), so a visit reads the list and nothing behind the component.
#include "engine/core/FrameSteps.h"

#include <array>
#include <vector>

namespace engine {

class Component;

class StepLists {
public:
    struct Entry {
        Component* component; // null once the component is destroyed; the entry goes at the next compaction
        bool runs;
    };

    // Appends the component to the list of every step its type overrides, not yet running.
    void Add(Component& component);
    // Sets the flag the loop tests, in each of the component's lists.
    void SetRuns(const Component& component, bool runs);
    // The component is gone: its entries are skipped from now on and dropped when the lists compact.
    void Remove(const Component& component);
    // Drops removed entries once they are a quarter of a list, so that destroying costs little per object.
    void CompactSparse();
    void Clear();

    const std::vector<Entry>& List(FrameStep step) const { return lists_[static_cast<size_t>(step)]; }

private:
    void Compact(FrameStep step);

    std::array<std::vector<Entry>, kFrameStepCount> lists_;
    std::array<size_t, kFrameStepCount> removed_ = {};
};

} // namespace engine
