#pragma once
// The item side of the pool protocol: it records its resting pose when made, shows itself when released,
// gives itself back after lifeTime seconds of real time (or at once when its wait is cancelled), and on
// return is hidden, put back under its pool and given its resting pose again.
#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Delays.h"
#include "engine/task/Task.h"
#include "src/core/RequireField.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace CORE::General {

template <typename TSelf, typename TPool>
class PooledItem : public engine::Component {
public:
    int32_t ID = 0;        // this item component's identity: its key in the pool's map
    float lifeTime = 0.0f; // seconds of real time that a released item stays out

    TPool* Pool() const { return pool.Get(); }
    void SetPool(TPool* value) { pool = value; }

    // Called once per clone by the pool that made it.
    void Init(TPool& objectPool) {
        _transformInstance = &GetTransform();
        pool = &objectPool;
        Self().CacheOwnComponents();
        ID = GetInstanceID();
        const engine::Transform& own = GetTransform();
        initRotation = own.GetLocalRotation();
        initPos = own.GetLocalPosition();
        initScale = own.GetLocalScale();
    }

    // Pushes the item back (before hiding it), then resets it.
    void ReturnToPool() {
        OwnPool().ReturnToPool(Entry());
        ResetObject();
    }

    // Ends the pending return wait, so that the item returns before this call does. Each release makes a
    // new source, so this reaches only the current outing; otherwise it does nothing.
    void CancelWaitForReturnPool() {
        if (returnpool_CancelTokenSource && !returnpool_CancelTokenSource->IsCancellationRequested()) {
            returnpool_CancelTokenSource->Cancel();
        }
    }

    static void ReflectItem(engine::TypeBuilder<TSelf>& type) {
        type.Field("lifeTime", &PooledItem::lifeTime);
    }

protected:
    PooledItem() = default;

    // Runs prepare, shows the item, then waits and returns it. Everything up to the wait happens before
    // this call returns; an error on the way goes to the error log and leaves the item out.
    template <typename Prepare>
    void StartRelease(Prepare prepare) {
        RunRelease(engine::Handle<TSelf>(&Self()), std::move(prepare)).Forget();
    }

    // Items with components of their own to find override this; it runs inside Init.
    void CacheOwnComponents() {}

    TPool& OwnPool() const { return RequireField(pool, *this, "pool"); }

private:
    template <typename Prepare>
    static engine::Task<> RunRelease(engine::Handle<TSelf> self, Prepare prepare) {
        TSelf& item = self.Checked();
        prepare(item);
        item.TogleObject(true);
        // Made after the item's enable steps: a cancel from one of them reaches the previous outing only.
        item.returnpool_CancelTokenSource.emplace();
        const engine::CancellationToken token = item.returnpool_CancelTokenSource->Token();
        const engine::Handle<TPool> owner = item.pool;
        try {
            co_await item.WaitForReturnPool(token);
        } catch (const engine::MissingReferenceError&) {
            // The wait is the item's own, so it ends this way when the item is destroyed meanwhile.
            if (self.IsAlive()) {
                throw;
            }
        }
        // Expired or cancelled, the item goes back the same way. One destroyed meanwhile can never come
        // back: that is a fault in whoever destroyed it, reported here rather than skipped.
        TSelf* back = self.Get();
        if (back == nullptr) {
            throw engine::MissingReferenceError(DestroyedWhileOut(owner));
        }
        back->ReturnToPool();
    }

    static std::string DestroyedWhileOut(const engine::Handle<TPool>& owner) {
        const TPool* live = owner.Get();
        const std::string where =
            live != nullptr ? "'" + live->GetObject().GetName() + "'" : "a destroyed object";
        return "an item of the pool on " + where + " was destroyed while out, so it cannot return";
    }

    // True when lifeTime ran out, false when the wait was cancelled.
    engine::Task<bool> WaitForReturnPool(engine::CancellationToken cancellationToken) {
        const int64_t milliseconds = engine::SecondsToMilliseconds(lifeTime);
        co_return co_await engine::RealDelayMillisecondsOrCancel(milliseconds, std::move(cancellationToken));
    }

    // Sets the active state of this item's entry in the pool's map, if the entry and its object live.
    void TogleObject(bool togle) {
        if (TSelf* item = FindEntry()) {
            item->GetObject().SetActive(togle);
        }
    }

    // Hides the item, then puts it back under the pool with its resting local pose.
    void ResetObject() {
        TogleObject(false);
        engine::Transform& own = RequireField(_transformInstance, *this, "_transformInstance");
        own.SetParent(&OwnPool().GetTransform(), true);
        own.SetLocalRotation(initRotation);
        own.SetLocalPosition(initPos);
        own.SetLocalScale(initScale);
    }

    // The item as its pool knows it under ID (itself, for every item the pool made), or null.
    TSelf* FindEntry() const {
        const auto& entries = OwnPool().pooledObjects;
        const auto entry = entries.find(ID);
        return entry != entries.end() ? entry->second.Get() : nullptr;
    }
    TSelf& Entry() const {
        if (TSelf* item = FindEntry()) {
            return *item;
        }
        throw engine::InvalidOperationError("pool item on '" + GetObject().GetName() +
                                            "' is not one of its pool's live items");
    }

    TSelf& Self() { return static_cast<TSelf&>(*this); }

    engine::Handle<engine::Transform> _transformInstance;
    std::optional<engine::CancellationSource> returnpool_CancelTokenSource; // none before the first release
    engine::Handle<TPool> pool;
    glm::vec3 initPos{0.0f};
    glm::quat initRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 initScale{1.0f};
};

} // namespace CORE::General
