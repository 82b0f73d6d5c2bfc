#pragma once
// Bullet's own allocations (broadphase proxies, tree nodes, shapes, its arrays) taken from pools by size of
// their own, so that objects switched off and on again reuse the blocks of the last ones instead of asking
// the heap each time. Internal to the physics module.

namespace engine::detail {

// Routes every later Bullet allocation through the pools; called before the first Bullet object is made.
void PoolBulletMemory();

} // namespace engine::detail
