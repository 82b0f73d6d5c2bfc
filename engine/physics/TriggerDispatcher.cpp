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
// watched list, or this.
constexpr int kUnwatched = -1;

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
    TriggerDispatcher& dispatcher = *listening;
    const size_t index = dispatcher.WatchedIndexOf(manifold);
    if (index < dispatcher.watched_.size() && dispatcher.watched_[index].pointed == kNotPointed) {
        dispatcher.watched_[index].pointed = dispatcher.pointed_.size();
        dispatcher.pointed_.push_back(manifold);
    }
}

btPersistentManifold* TriggerDispatcher::getNewManifold(const btCollisionObject* body0,
                                                        const btCollisionObject* body1) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
    const PhysicsProxy& a = ProxyOf(body0);
    const PhysicsProxy& b = ProxyOf(body1);
    // Objects meet only while both collide, and a change of trigger flag takes an object out of the world
    // and back: what a manifold is made for holds for its whole life.
    if (!a.trigger && !b.trigger) {
        manifold->m_companionIdA = kUnwatched;
        return manifold;
    }
    const bool aFirst = a.colliderId < b.colliderId;
    manifold->m_companionIdA = static_cast<int>(watched_.size());
    watched_.push_back({manifold, aFirst ? &a : &b, aFirst ? &b : &a, PairKey(a.colliderId, b.colliderId),
                        false, kNotPointed});
    return manifold;
}

size_t TriggerDispatcher::WatchedIndexOf(const btPersistentManifold* manifold) const {
    if (manifold->m_companionIdA == kUnwatched) {
        return watched_.size();
    }
    const auto hint = static_cast<size_t>(manifold->m_companionIdA);
    if (hint < watched_.size() && watched_[hint].manifold == manifold) {
        return hint;
    }
    // Only if Bullet wrote the field meanwhile.
    for (size_t i = 0; i < watched_.size(); ++i) {
        if (watched_[i].manifold == manifold) {
            return i;
        }
    }
    return watched_.size();
}

void TriggerDispatcher::releaseManifold(btPersistentManifold* manifold) {
    const size_t index = WatchedIndexOf(manifold);
    if (index < watched_.size()) {
        if (watched_[index].touching) {
            lapsed_.push_back(watched_[index].key);
        }
        Unpoint(watched_[index]);
        watched_[index] = watched_.back();
        watched_[index].manifold->m_companionIdA = static_cast<int>(index);
        watched_.pop_back();
    }
    btCollisionDispatcher::releaseManifold(manifold);
}

void TriggerDispatcher::Unpoint(Watched& watched) {
    const size_t place = watched.pointed;
    if (place == kNotPointed) {
        return;
    }
    watched.pointed = kNotPointed;
    if (place + 1 != pointed_.size()) {
        pointed_[place] = pointed_.back();
        watched_[WatchedIndexOf(pointed_[place])].pointed = place;
    }
    pointed_.pop_back();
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
        Watched& watched = watched_[WatchedIndexOf(pointed_[i])];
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
            Unpoint(watched); // the last of the list takes this place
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
