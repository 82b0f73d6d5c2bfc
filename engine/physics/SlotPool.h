#pragma once
// Storage for objects that must stay where they were made (Bullet and the physics components keep pointers to
// them): chunks of slots side by side, a freed slot used again before a new chunk is made, so that objects
// made and freed over and over allocate nothing once the pool has grown to their number. Internal to the
// physics module.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine::detail {

template <typename T>
class SlotPool {
public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    template <typename... Args>
    T& Make(Args&&... args) {
        if (free_.empty()) {
            Grow();
        }
        Slot* slot = free_.back();
        T& made = *new (slot->bytes) T(std::forward<Args>(args)...);
        free_.pop_back(); // only once the object stands: a throwing constructor leaves the slot free
        return made;
    }

    void Free(T& object) {
        object.~T();
        free_.push_back(reinterpret_cast<Slot*>(&object));
    }

private:
    static constexpr size_t kPerChunk = 64;
    struct alignas(T) Slot {
        std::byte bytes[sizeof(T)];
    };

    void Grow() {
        chunks_.push_back(std::make_unique<Slot[]>(kPerChunk));
        free_.reserve(chunks_.size() * kPerChunk);
        // Taken from the back: the chunk's first slot first, so that objects made in turn lie in turn.
        for (size_t i = kPerChunk; i-- > 0;) {
            free_.push_back(&chunks_.back()[i]);
        }
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<Slot*> free_;
};

} // namespace engine::detail
