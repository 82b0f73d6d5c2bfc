/*
 * Keeps each transform's watches in a linked chain and each consumer's moved watches in a vector.
 * A watch stores its own index in that vector, so listing it twice does nothing and removing it
 * needs no search. Unwatch corrects the ancestors' watch counts before unlinking, while Forget
 * only unlinks.
 */
#include "engine/core/TransformChanges.h"

#include "engine/core/Transform.h"

namespace engine {

TransformWatch::~TransformWatch() {
    TransformChanges::Forget(*this);
}

void TransformChanges::Watch(TransformWatch& watch, Transform& transform) {
    if (watch.transform_ == &transform && watch.changes_ == this) {
        return;
    }
    // The watch has a single next_ link, so it must leave its old chain before it joins another.
    Unwatch(watch);
    watch.transform_ = &transform;
    watch.changes_ = this;
    watch.next_ = transform.watches_;
    transform.watches_ = &watch;
    transform.CountWatchesAbove(1);
    if (transform.HasChanged()) {
        List(watch);
    }
}

void TransformChanges::Unwatch(TransformWatch& watch) {
    if (watch.changes_ == nullptr) {
        return;
    }
    if (watch.transform_ != nullptr) {
        watch.transform_->CountWatchesAbove(-1);
    }
    Unlink(watch);
}

void TransformChanges::Forget(TransformWatch& watch) {
    if (watch.changes_ != nullptr) {
        Unlink(watch);
    }
}

void TransformChanges::Unlink(TransformWatch& watch) {
    // Must run before changes_ is cleared below, since the list to leave is found through it.
    watch.changes_->Unlist(watch);
    if (Transform* transform = watch.transform_) {
        TransformWatch** link = &transform->watches_;
        while (*link != &watch) {
            link = &(*link)->next_;
        }
        *link = watch.next_;
    }
    watch.transform_ = nullptr;
    watch.changes_ = nullptr;
    watch.next_ = nullptr;
}

void TransformChanges::List(TransformWatch& watch) {
    if (watch.listedAt_ != TransformWatch::kNotListed) {
        return;
    }
    watch.listedAt_ = static_cast<uint32_t>(moved_.size());
    moved_.push_back(&watch);
}

void TransformChanges::Unlist(TransformWatch& watch) {
    const uint32_t index = watch.listedAt_;
    if (index == TransformWatch::kNotListed) {
        return;
    }
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B]. When the watch is
    // itself the last, the reset below has to follow the index update, or it would still count as
    // listed.
    TransformWatch* last = moved_.back();
    moved_[index] = last;
    last->listedAt_ = index;
    moved_.pop_back();
    watch.listedAt_ = TransformWatch::kNotListed;
}

void TransformChanges::Take(std::vector<TransformWatch*>& out) {
    // The two lists trade places, so that neither allocates once both have grown to the largest move.
    out.clear();
    out.swap(moved_);
    for (TransformWatch* watch : out) {
        watch->listedAt_ = TransformWatch::kNotListed;
    }
}

} // namespace engine
