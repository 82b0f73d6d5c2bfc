#include "engine/physics/TriggerDispatcher.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxy.h"

#include <algorithm>

namespace engine::detail {

namespace {

uint64_t PairKey(int32_t a, int32_t b) {
    const auto low = static_cast<uint32_t>(std::min(a, b));
    const auto high = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(low) << 32) | high;
}

bool PairHas(uint64_t key, int32_t id) {
    const auto target = static_cast<uint32_t>(id);
    return static_cast<uint32_t>(key >> 32) == target || static_cast<uint32_t>(key) == target;
}

bool Touches(const btPersistentManifold& manifold) {
    for (int i = 0, n = manifold.getNumContacts(); i < n; ++i) {
        if (manifold.getContactPoint(i).getDistance() <= 0.0f) {
            return true;
        }
    }
    return false;
}

// A single-threaded world leaves a manifold's companion id to its owner: it holds the manifold's place in the
// list of manifolds with points, or one of these.
constexpr int kUnwatched = -1; // no trigger in the pair
constexpr int kIdle = -2;      // a trigger pair without contact points since the last collection

// The dispatcher whose world is stepping.
TriggerDispatcher* listening = nullptr;

} // namespace

TriggerDispatcher::Listening::Listening(TriggerDispatcher& dispatcher) : previous_(listening) {
    listening = &dispatcher;
    gContactStartedCallback = &TriggerDispatcher::PointsBegan;
}

TriggerDispatcher::Listening::~Listening() {
    listening = previous_;
    if (listening == nullptr) {
        gContactStartedCallback = nullptr;
    }
}

void TriggerDispatcher::PointsBegan(btPersistentManifold* const& manifold) {
    if (manifold->m_companionIdA != kIdle) {
        return; // not a trigger pair, or listed already
    }
    TriggerDispatcher& dispatcher = *listening;
    const PhysicsProxy& a = ProxyOf(manifold->getBody0());
    const PhysicsProxy& b = ProxyOf(manifold->getBody1());
    const bool aFirst = a.colliderId < b.colliderId;
    manifold->m_companionIdA = static_cast<int>(dispatcher.pointed_.size());
    dispatcher.pointed_.push_back(
        {manifold, aFirst ? &a : &b, aFirst ? &b : &a, PairKey(a.colliderId, b.colliderId), false});
}

btPersistentManifold* TriggerDispatcher::getNewManifold(const btCollisionObject* body0,
                                                        const btCollisionObject* body1) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
    // Objects meet only while both collide, and a change of trigger flag takes an object out of the world
    // and back: what a manifold is made for holds for its whole life.
    manifold->m_companionIdA = ProxyOf(body0).trigger || ProxyOf(body1).trigger ? kIdle : kUnwatched;
    return manifold;
}

size_t TriggerDispatcher::PointedIndexOf(const btPersistentManifold* manifold) const {
    if (manifold->m_companionIdA < 0) {
        return pointed_.size();
    }
    const auto hint = static_cast<size_t>(manifold->m_companionIdA);
    if (hint < pointed_.size() && pointed_[hint].manifold == manifold) {
        return hint;
    }
    // Only if Bullet wrote the field meanwhile.
    for (size_t i = 0; i < pointed_.size(); ++i) {
        if (pointed_[i].manifold == manifold) {
            return i;
        }
    }
    return pointed_.size();
}

void TriggerDispatcher::Unpoint(size_t index) {
    pointed_[index].manifold->m_companionIdA = kIdle;
    if (index + 1 != pointed_.size()) {
        pointed_[index] = pointed_.back();
        pointed_[index].manifold->m_companionIdA = static_cast<int>(index);
    }
    pointed_.pop_back();
}

void TriggerDispatcher::releaseManifold(btPersistentManifold* manifold) {
    const size_t index = PointedIndexOf(manifold);
    if (index < pointed_.size()) {
        if (pointed_[index].touching) {
            lapsed_.push_back(pointed_[index].key);
        }
        Unpoint(index);
    }
    btCollisionDispatcher::releaseManifold(manifold);
}

int TriggerDispatcher::CountTouch(uint64_t key, int change) {
    const auto at = std::lower_bound(touching_.begin(), touching_.end(), key,
                                     [](const Touch& touch, uint64_t k) { return touch.key < k; });
    if (at == touching_.end() || at->key != key) {
        if (change <= 0) {
            return 0; // forgotten meanwhile
        }
        touching_.insert(at, {key, change});
        return change;
    }
    at->manifolds += change;
    const int count = at->manifolds;
    if (count <= 0) {
        touching_.erase(at);
    }
    return count;
}

void TriggerDispatcher::CollectNewContacts() {
    newContacts_.clear();
    entered_.clear();
    for (size_t i = 0; i < pointed_.size();) {
        Watched& watched = pointed_[i];
        const bool touching = Touches(*watched.manifold);
        if (touching != watched.touching) {
            watched.touching = touching;
            if (!touching) {
                CountTouch(watched.key, -1);
            } else if (CountTouch(watched.key, 1) == 1) {
                entered_.push_back({watched.key, watched.first, watched.second});
            }
        }
        if (watched.manifold->getNumContacts() == 0) {
            Unpoint(i); // the last of the list takes this place
        } else {
            ++i;
        }
    }
    for (const uint64_t key : lapsed_) {
        CountTouch(key, -1);
    }
    lapsed_.clear();
    // The order of the ids, whatever order Bullet made its manifolds in.
    std::sort(entered_.begin(), entered_.end(),
              [](const Entered& x, const Entered& y) { return x.key < y.key; });
    for (const Entered& pair : entered_) {
        newContacts_.push_back(
            {Handle<Collider>(pair.first->collider), Handle<Collider>(pair.second->collider)});
    }
}

void TriggerDispatcher::ForgetPairs(int32_t colliderId) {
    const auto involves = [colliderId](uint64_t key) {
        return PairHas(key, colliderId);
    };
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&](const Touch& touch) { return involves(touch.key); }),
                    touching_.end());
    lapsed_.erase(std::remove_if(lapsed_.begin(), lapsed_.end(), involves), lapsed_.end());
}

} // namespace engine::detail
