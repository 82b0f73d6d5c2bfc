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
    // One word: the component, with a flag in the low bit that its alignment leaves free, so a list of
    // 100,000 takes half the memory that the loop streams through. The bit is set while the component does
    // not run, so that the word of a running one is its address as it stands and the loop calls through it
    // with no masking; a removed entry (no component) is a paused one.
    class Entry {
    public:
        Entry(Component* component, bool runs)
            : bits_(reinterpret_cast<uintptr_t>(component) | static_cast<uintptr_t>(!runs)) {}
        // Null once the component is destroyed; the entry goes at the next compaction.
        Component* GetComponent() const { return reinterpret_cast<Component*>(bits_ & ~kPausedBit); }
        bool Runs() const { return (bits_ & kPausedBit) == 0; }
        // The component of an entry that runs, read with no masking.
        Component& Running() const { return *reinterpret_cast<Component*>(bits_); }
        void SetRuns(bool runs) { bits_ = (bits_ & ~kPausedBit) | static_cast<uintptr_t>(!runs); }

    private:
        static constexpr uintptr_t kPausedBit = 1;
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
    // Changes whenever an entry is added or a list compacts, that is whenever a list may have moved or its
    // entries shifted; switching an entry on or off in place leaves it as it is.
    uint32_t Revision() const { return revision_; }

private:
    void Compact(FrameStep step);

    std::array<std::vector<Entry>, kFrameStepCount> lists_;
    std::array<size_t, kFrameStepCount> removed_ = {};
    uint32_t revision_ = 0;
};

} // namespace engine
