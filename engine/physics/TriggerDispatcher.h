#pragma once
// Bullet's collision dispatcher, marking the contact manifolds of the pairs that have a trigger in them and
// keeping aside those that got a contact point in a step, so that a step looks for new trigger contacts among
// those alone and does bookkeeping only for the pairs whose touching began or ended. Internal to the physics
// module.
#include "engine/core/Handle.h"

#include <btBulletCollisionCommon.h>
#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

struct PhysicsProxy;

// A new contact between two colliders, at least one a trigger; first has the lower instance id.
struct TriggerPair {
    Handle<Collider> first;
    Handle<Collider> second;
};

class TriggerDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btPersistentManifold* getNewManifold(const btCollisionObject* body0,
                                         const btCollisionObject* body1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

    // While it stands, the dispatcher hears of every manifold whose first contact point comes (Bullet tells
    // through one global hook); its world's step runs inside one.
    class Listening {
    public:
        explicit Listening(TriggerDispatcher& dispatcher);
        ~Listening();
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;

    private:
        TriggerDispatcher* previous_;
    };

    // After a step: the pairs that began touching in it (a point at or inside the surface) and did not touch
    // before, in the order of their ids.
    void CollectNewContacts();
    std::vector<TriggerPair>& NewContacts() { return newContacts_; }
    // Forgets whether the collider touches anything, so that it enters anew where it still touches. Call it
    // once the collider's object is out of the world.
    void ForgetPairs(int32_t colliderId);

private:
    // A trigger pair's manifold that got a contact point since the last collection or still has one; the
    // others touch nothing and did not touch at the last collection.
    struct Watched {
        btPersistentManifold* manifold;
        const PhysicsProxy* first; // the lower id
        const PhysicsProxy* second;
        uint64_t key;
        bool touching;
    };
    // A pair touching after the last collection, with the number of its manifolds that touch. A pair whose
    // objects were taken out of the world and put back at once (a setting changed) loses its manifold
    // without ceasing to touch: its count falls only at the next collection, after the new one has counted.
    struct Touch {
        uint64_t key;
        int manifolds;
    };
    struct Entered {
        uint64_t key;
        const PhysicsProxy* first;
        const PhysicsProxy* second;
    };

    static void PointsBegan(btPersistentManifold* const& manifold);
    size_t PointedIndexOf(const btPersistentManifold* manifold) const;
    void Unpoint(size_t index);
    // Returns the count after the change.
    int CountTouch(uint64_t key, int change);

    std::vector<Watched> pointed_;
    std::vector<Touch> touching_;  // sorted by key
    std::vector<uint64_t> lapsed_; // keys of touching manifolds released since the last collection
    std::vector<Entered> entered_;
    std::vector<TriggerPair> newContacts_;
};

} // namespace engine::detail
