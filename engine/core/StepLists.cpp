/*
 * Keeps one list per frame step and stores in each component the slot of its entry, so that
 * switching or removing it needs no search. Removal only blanks the entry; compaction later closes
 * the gaps and rewrites the slots of the entries it moves.
 */
#include "engine/core/StepLists.h"

#include "engine/core/Component.h"

namespace engine {

static_assert(alignof(Component) > 1, "the low bit of a component's address holds the loop's flag");

namespace {
template <typename Visit>
void ForEachStep(FrameStepMask steps, Visit visit) {
    for (size_t i = 0; i < kFrameStepCount; ++i) {
        if ((steps & StepBit(static_cast<FrameStep>(i))) != 0) {
            visit(i);
        }
    }
}
} // namespace

void StepLists::Add(Component& component) {
    ++revision_;
    ForEachStep(component.steps_, [&](size_t step) {
        component.stepSlots_[step] = static_cast<uint32_t>(lists_[step].size());
        lists_[step].emplace_back(&component, false);
    });
}

void StepLists::SetRuns(const Component& component, bool runs) {
    ForEachStep(component.steps_,
                [&](size_t step) { lists_[step][component.stepSlots_[step]].SetRuns(runs); });
}

void StepLists::Remove(const Component& component) {
    ForEachStep(component.steps_, [&](size_t step) {
        // Blanked in place, because erasing would shift the later entries and leave their stored
        // slots wrong.
        lists_[step][component.stepSlots_[step]] = Entry(nullptr, false);
        ++removed_[step];
    });
}

void StepLists::CompactSparse() {
    for (size_t step = 0; step < kFrameStepCount; ++step) {
        // In a list of 100, 24 removed entries are left alone and 25 trigger the compaction.
        if (removed_[step] > 0 && removed_[step] * 4 >= lists_[step].size()) {
            Compact(static_cast<FrameStep>(step));
        }
    }
}

void StepLists::Compact(FrameStep step) {
    const size_t index = static_cast<size_t>(step);
    std::vector<Entry>& list = lists_[index];
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].GetComponent() == nullptr) {
            continue;
        }
        // Entries only move forward, so creation order holds: [A, removed, C] becomes [A, C] and
        // C's slot goes from 2 to 1.
        if (kept != i) {
            list[kept] = list[i];
            list[kept].GetComponent()->stepSlots_[index] = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    // Erased rather than resized, as Entry has no default constructor.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    removed_[index] = 0;
    ++revision_;
}

void StepLists::Clear() {
    for (size_t step = 0; step < kFrameStepCount; ++step) {
        lists_[step].clear();
        removed_[step] = 0;
    }
    ++revision_;
}

} // namespace engine
