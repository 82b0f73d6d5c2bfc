#pragma once
// A grid over the world's ground plane for ray casts and overlap queries, internal to the physics module.
// Each collider is listed in the cells its box covers, or, when it covers very many (a ground, a long wall),
// in one list that every ray tries; a ray walks the cells it crosses nearest first and stops as soon as
// nothing in the cells beyond can be nearer than what it hit. A tree over the same colliders culls little
// once one of them spans the whole level.
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine::detail {

struct PhysicsProxy;

// The cells' lists take their memory from pools of the grid's own. Monsters crowding around the player fill
// cells to new highs for minutes; a list that grows then takes a block that another list gave back, or a
// slab's next block, instead of asking the heap in the middle of a frame.
void* AllocateCellMemory(std::size_t bytes);
void FreeCellMemory(void* memory, std::size_t bytes) noexcept;

template <typename T>
struct CellAllocator {
    using value_type = T;
    CellAllocator() = default;
    template <typename U>
    CellAllocator(const CellAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(AllocateCellMemory(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { FreeCellMemory(memory, count * sizeof(T)); }
    friend bool operator==(const CellAllocator&, const CellAllocator&) = default;
};
using CellList = std::vector<PhysicsProxy*, CellAllocator<PhysicsProxy*>>;

// Where the grid lists a proxy.
struct GridCells {
    int x0 = 0;
    int z0 = 0;
    int x1 = -1;
    int z1 = -1;
    bool large = false;
    bool listed = false;
};

class RayGrid {
public:
    RayGrid();

    // The proxy's box, in world space, decides its cells.
    void Insert(PhysicsProxy& proxy, const glm::vec3& low, const glm::vec3& high);
    void Move(PhysicsProxy& proxy, const glm::vec3& low, const glm::vec3& high);
    void Remove(PhysicsProxy& proxy);

    // Calls back once for every listed proxy in the cells that the ray origin + t * direction (a unit
    // direction) crosses for t from `start` to `end`, nearer cells first. The callback may lower `best`; the
    // walk stops at the first cell that ends beyond it.
    template <typename Visit>
    void Trace(const glm::vec3& origin, const glm::vec3& direction, float start, float end, const float& best,
               Visit visit) const {
        TraceCells(
            origin, direction, start, end, best,
            [](void* context, PhysicsProxy& proxy) { (*static_cast<Visit*>(context))(proxy); }, &visit);
    }

    // Calls back once for every listed proxy in the cells that the box covers.
    template <typename Visit>
    void Gather(const glm::vec3& low, const glm::vec3& high, Visit visit) const {
        GatherCells(
            low, high, [](void* context, PhysicsProxy& proxy) { (*static_cast<Visit*>(context))(proxy); },
            &visit);
    }

private:
    using Callback = void (*)(void* context, PhysicsProxy& proxy);
    void GatherCells(const glm::vec3& low, const glm::vec3& high, Callback visit, void* context) const;
    void TraceCells(const glm::vec3& origin, const glm::vec3& direction, float start, float end,
                    const float& best, Callback visit, void* context) const;
    GridCells CellsOf(const glm::vec3& low, const glm::vec3& high) const;
    static size_t BucketOf(int x, int z);
    static void Try(PhysicsProxy& proxy, uint64_t trace, Callback visit, void* context);
    int CellOf(float coordinate) const;

    std::vector<CellList> buckets_; // cells hashed; a bucket may hold several cells
    std::vector<PhysicsProxy*> large_;
    mutable uint64_t trace_ = 0; // marks the proxies one query has tried
};

} // namespace engine::detail
