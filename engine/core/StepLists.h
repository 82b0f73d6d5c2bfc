#pragma once
// The components the frame loop visits in each repeating step (fixed step, per frame, late): only those
// whose type overrides the step, in creation order, each beside the one flag the loop tests (started,
// enabled and active in the hierarchy), so a visit reads the list and nothing behind the component.
#include "engine/core/FrameSteps.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class StepLists {
public:
    // One word: the component, with the loop's flag in the low bit that its alignment leaves free, so a
    // list of 100,000 takes half the memory that the loop streams through.
    class Entry {
    public:
        Entry(Component* component, bool runs)
            : bits_(reinterpret_cast<uintptr_t>(component) | static_cast<uintptr_t>(runs)) {}
        // Null once the component is destroyed; the entry goes at the next compaction.
        Component* GetComponent() const { return reinterpret_cast<Component*>(bits_ & ~kRunsBit); }
        bool Runs() const { return (bits_ & kRunsBit) != 0; }
        void SetRuns(bool runs) { bits_ = (bits_ & ~kRunsBit) | static_cast<uintptr_t>(runs); }

    private:
        static constexpr uintptr_t kRunsBit = 1;
        uintptr_t bits_;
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
