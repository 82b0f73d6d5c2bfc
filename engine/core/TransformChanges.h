#pragma once
// The transforms one consumer mirrors (the physics world's bodies) that moved since it last took them: a
// watch is listed once when its transform moves, is re-parented or has an ancestor move, so that the
// consumer's sync costs what moved, not what it watches.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Transform;
class TransformChanges;

// One consumer's watch on one transform, kept inside the consumer's own record of it (a physics proxy).
class TransformWatch {
public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    // Lets go of its transform (never of more), so a watch freed first leaves nothing behind.
    ~TransformWatch();

    // The watched transform; null once that transform is freed or when nothing is watched.
    Transform* Watched() const { return transform_; }

private:
    friend class Transform;
    friend class TransformChanges;
    static constexpr uint32_t kNotListed = UINT32_MAX;
    Transform* transform_ = nullptr;
    TransformChanges* changes_ = nullptr;
    TransformWatch* next_ = nullptr; // the transform's next watch
    uint32_t listedAt_ = kNotListed; // place in the list of moved watches
};

class TransformChanges {
public:
    TransformChanges() = default;
    TransformChanges(const TransformChanges&) = delete;
    TransformChanges& operator=(const TransformChanges&) = delete;

    // Starts watching; a transform that has changed since it was last cleared is listed at once.
    void Watch(TransformWatch& watch, Transform& transform);
    // Stops watching, and takes the watch out of its list.
    static void Unwatch(TransformWatch& watch);
    // Stops watching without reaching past the transform itself, for objects being freed in any order (at
    // shutdown a parent may go before its child).
    static void Forget(TransformWatch& watch);

    // Moves the watches listed since the last call into `out` (in the order their transforms first moved)
    // and starts a new list. Nothing freed is ever in it.
    void Take(std::vector<TransformWatch*>& out);
    size_t MovedCount() const { return moved_.size(); }

private:
    friend class Transform;
    void List(TransformWatch& watch);
    void Unlist(TransformWatch& watch);
    static void Unlink(TransformWatch& watch);
    std::vector<TransformWatch*> moved_;
};

} // namespace engine
