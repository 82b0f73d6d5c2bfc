/*
 * Narrows ray casts and box queries to the proxies near them by hashing square ground cells into a
 * fixed set of buckets. Insert records a proxy's cell range in the proxy itself, and Move and
 * Remove rely on that record to find its entries again. Proxies with too many cells go to one
 * separate list that each query tries first. A query takes a new trace number and stamps proxies
 * with it, so one found in several cells is visited once.
 */
#include "engine/physics/RayGrid.h"

#include "engine/core/ComponentPool.h"
#include "engine/physics/PhysicsProxy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {
constexpr float kCellSize = 4.0f;
constexpr size_t kBuckets = 4096; // a power of two
// A proxy covering more cells than this is tried by every ray instead.
constexpr int64_t kMostCells = 64;

ComponentPool::Pools& CellPools() {
    static ComponentPool::Pools& pools = ComponentPool::MakePools();
    return pools;
}

// Fills the gap with the last entry instead of shifting the rest, so a list keeps no order. One
// call takes out one entry, which matters when two cells of a proxy share a bucket.
template <typename List>
void Unlist(List& list, const PhysicsProxy* proxy) {
    const auto found = std::find(list.begin(), list.end(), proxy);
    if (found != list.end()) {
        *found = list.back();
        list.pop_back();
    }
}
} // namespace

void* AllocateCellMemory(std::size_t bytes) {
    return ComponentPool::Allocate(CellPools(), bytes);
}

void FreeCellMemory(void* memory, std::size_t bytes) noexcept {
    ComponentPool::Free(CellPools(), memory, bytes);
}

RayGrid::RayGrid() : buckets_(kBuckets) {}

int RayGrid::CellOf(float coordinate) const {
    // Far beyond any level, and never past what an int holds.
    return static_cast<int>(std::clamp(std::floor(coordinate / kCellSize), -1e8f, 1e8f));
}

size_t RayGrid::BucketOf(int x, int z) {
    // Unsigned arithmetic lets negative cells and large products wrap with a defined result. Cell
    // (1, 0) lands in bucket 1117 and cell (0, 1) in bucket 159.
    const uint32_t hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return hash & (kBuckets - 1);
}

GridCells RayGrid::CellsOf(const glm::vec3& low, const glm::vec3& high) const {
    GridCells cells;
    cells.x0 = CellOf(low.x);
    cells.z0 = CellOf(low.z);
    cells.x1 = CellOf(high.x);
    cells.z1 = CellOf(high.z);
    // Counted in 64 bits, since a range clamped at both ends can span some 2e8 cells on each axis.
    // A proxy over 8 by 8 cells is still listed by cell; 9 by 8 makes 72 and counts as large.
    const int64_t count =
        (static_cast<int64_t>(cells.x1) - cells.x0 + 1) * (static_cast<int64_t>(cells.z1) - cells.z0 + 1);
    cells.large = count > kMostCells;
    cells.listed = true;
    return cells;
}

// The proxy must not be listed already: its old cell range is overwritten here, and Remove could
// no longer find those entries.
void RayGrid::Insert(PhysicsProxy& proxy, const glm::vec3& low, const glm::vec3& high) {
    proxy.cells = CellsOf(low, high);
    if (proxy.cells.large) {
        large_.push_back(&proxy);
        return;
    }
    for (int x = proxy.cells.x0; x <= proxy.cells.x1; ++x) {
        for (int z = proxy.cells.z0; z <= proxy.cells.z1; ++z) {
            buckets_[BucketOf(x, z)].push_back(&proxy);
        }
    }
}

void RayGrid::Move(PhysicsProxy& proxy, const glm::vec3& low, const glm::vec3& high) {
    const GridCells cells = CellsOf(low, high);
    const GridCells& old = proxy.cells;
    // The large flag needs no comparison, as it follows from the four bounds. An unlisted proxy
    // goes on to be inserted.
    if (old.listed && cells.x0 == old.x0 && cells.z0 == old.z0 && cells.x1 == old.x1 && cells.z1 == old.z1) {
        return; // most moves stay within their cells
    }
    Remove(proxy);
    Insert(proxy, low, high);
}

void RayGrid::Remove(PhysicsProxy& proxy) {
    const GridCells cells = proxy.cells;
    // Reset after the copy is taken, so removing a proxy a second time does nothing.
    proxy.cells = GridCells{};
    if (!cells.listed) {
        return;
    }
    if (cells.large) {
        Unlist(large_, &proxy);
        return;
    }
    for (int x = cells.x0; x <= cells.x1; ++x) {
        for (int z = cells.z0; z <= cells.z1; ++z) {
            Unlist(buckets_[BucketOf(x, z)], &proxy);
        }
    }
}

void RayGrid::Try(PhysicsProxy& proxy, uint64_t trace, Callback visit, void* context) {
    if (proxy.rayTrace != trace) { // a proxy in several cells is tried once
        proxy.rayTrace = trace;
        visit(context, proxy);
    }
}

void RayGrid::GatherCells(const glm::vec3& low, const glm::vec3& high, Callback visit, void* context) const {
    const uint64_t trace = ++trace_;
    auto tryProxy = [&](PhysicsProxy* proxy) {
        Try(*proxy, trace, visit, context);
    };
    for (size_t i = 0; i < large_.size(); ++i) {
        tryProxy(large_[i]);
    }
    const GridCells cells = CellsOf(low, high);
    // Visiting the 4096 buckets once bounds the work, however many cells the box covers. Buckets
    // also hold proxies of other cells that hash alike, so the visitor has to make its own exact
    // test.
    if (cells.large) {
        // A box this wide sees everything anyway.
        for (const CellList& bucket : buckets_) {
            for (size_t i = 0; i < bucket.size(); ++i) {
                tryProxy(bucket[i]);
            }
        }
        return;
    }
    for (int x = cells.x0; x <= cells.x1; ++x) {
        for (int z = cells.z0; z <= cells.z1; ++z) {
            const CellList& bucket = buckets_[BucketOf(x, z)];
            for (size_t i = 0; i < bucket.size(); ++i) {
                tryProxy(bucket[i]);
            }
        }
    }
}

void RayGrid::TraceCells(const glm::vec3& origin, const glm::vec3& direction, float start, float end,
                         const float& best, Callback visit, void* context) const {
    const uint64_t trace = ++trace_;
    auto tryProxy = [&](PhysicsProxy* proxy) {
        Try(*proxy, trace, visit, context);
    };
    // Trying the large proxies first can lower best before the walk begins and so shorten it.
    for (size_t i = 0; i < large_.size(); ++i) {
        tryProxy(large_[i]);
    }
    // Cell by cell along the ray across the ground plane (a vertical ray stays in one).
    const float infinity = std::numeric_limits<float>::infinity();
    const glm::vec3 entry = origin + direction * start;
    int x = CellOf(entry.x);
    int z = CellOf(entry.z);
    const int stepX = direction.x > 0.0f ? 1 : -1;
    const int stepZ = direction.z > 0.0f ? 1 : -1;
    float nextX = infinity;
    float nextZ = infinity;
    if (direction.x != 0.0f) {
        // The ray parameter at which the next x border is crossed, measured from the origin and
        // not from start, so it compares directly with best and end. From x = 1 heading +1 the
        // border is 4 and nextX is 3; heading -1 the border is 0 and nextX is 1.
        nextX = (static_cast<float>(x + (stepX > 0 ? 1 : 0)) * kCellSize - origin.x) / direction.x;
    }
    if (direction.z != 0.0f) {
        nextZ = (static_cast<float>(z + (stepZ > 0 ? 1 : 0)) * kCellSize - origin.z) / direction.z;
    }
    // The parameter distance between two borders of one axis: with direction.x = 0.8 it is 4 / 0.8
    // = 5. An axis the ray does not move along stays at infinity and is never stepped.
    const float deltaX = direction.x != 0.0f ? kCellSize / std::fabs(direction.x) : infinity;
    const float deltaZ = direction.z != 0.0f ? kCellSize / std::fabs(direction.z) : infinity;
    while (true) {
        const CellList& bucket = buckets_[BucketOf(x, z)];
        for (size_t i = 0; i < bucket.size(); ++i) {
            tryProxy(bucket[i]);
        }
        const float exit = std::min(nextX, nextZ);
        // A hit at or before this cell's exit cannot be beaten by a later cell. For a vertical ray
        // the exit is infinite, so the walk ends here after one cell.
        if (best <= exit || exit >= end) {
            return;
        }
        if (nextX < nextZ) {
            x += stepX;
            nextX += deltaX;
        } else {
            z += stepZ;
            nextZ += deltaZ;
        }
    }
}

} // namespace engine::detail
