/*
 * Keeps a list of raw pointers to the registered animators and advances them in turn. Each
 * animator stores its system and its slot in the list, so removal needs no search; whatever moves
 * an entry must update that slot.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/CallGuarded.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

AnimatorSystem::~AnimatorSystem() {
    for (Animator* animator : animators_) {
        if (animator != nullptr) {
            animator->system_ = nullptr;
        }
    }
}

void AnimatorSystem::Add(Animator& animator) {
    if (animator.system_ != nullptr) {
        return;
    }
    animator.system_ = this;
    animator.systemIndex_ = animators_.size();
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    if (animator.system_ != this) {
        return;
    }
    animator.system_ = nullptr;
    const size_t index = animator.systemIndex_;
    if (advancing_) {
        // The pass walks the list by index: leave a hole and close it when the pass is over.
        animators_[index] = nullptr;
        ++holes_;
        return;
    }
    // The last entry fills the gap, so order is not kept. Removing the last one itself assigns it
    // to its own slot before the pop.
    animators_[index] = animators_.back();
    animators_[index]->systemIndex_ = index;
    animators_.pop_back();
}

void AnimatorSystem::OnAfterUpdate() {
    const float deltaTime = runtime_.DeltaTime();
    advancing_ = true;
    // The count is fixed beforehand and access is by index, since Add may grow and reallocate the
    // list during the pass.
    for (size_t i = 0, n = animators_.size(); i < n; ++i) {
        if (Animator* animator = animators_[i]) {
            CallGuarded([&] { animator->Advance(deltaTime); });
        }
    }
    advancing_ = false;
    if (holes_ > 0) {
        size_t kept = 0;
        for (Animator* animator : animators_) {
            if (animator != nullptr) {
                animator->systemIndex_ = kept;
                animators_[kept++] = animator;
            }
        }
        animators_.resize(kept);
        holes_ = 0;
    }
}

} // namespace engine
