#pragma once
// The pool side of the item protocol that the game's pools share: clones of one template made under the
// pool, handed out newest-returned first, and grown by one clone whenever a request finds the stack empty.
// Pools never destroy an item.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/cloning/Instantiate.h"
#include "src/core/RequireField.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace CORE::General {

template <typename TSelf, typename TItem>
class PoolBase : public engine::Component {
public:
    int32_t ID = 0;
    // Every clone ever made, under its item component's identity; entries are never removed.
    std::unordered_map<int32_t, engine::Handle<TItem>> pooledObjects;

    // Pushes the item and does nothing else; the item's own return resets it.
    void ReturnToPool(TItem& pooledObject) { stack.push_back(&pooledObject); }

    template <typename TPool>
    static void ReflectPool(engine::TypeBuilder<TPool>& type) {
        type.Field("poolSize", &PoolBase::poolSize).Field("objectToPool", &PoolBase::objectToPool);
    }

protected:
    PoolBase() = default;

    // Adds poolSize clones through the pool's own AddItem.
    void SetupPool() {
        for (uint32_t i = 0; i < poolSize; ++i) {
            Self().AddItem();
        }
    }

    // One clone of the template under the pool, in the template's active state, with the template's pose
    // as its local pose; it records that resting pose, then waits in the stack.
    void AddItem() {
        TItem& original = RequireField(objectToPool, *this, "objectToPool");
        TItem& item = engine::Instantiate(original, &GetTransform());
        item.Init(Self());
        pooledObjects.emplace(item.GetInstanceID(), &item);
        // Room for every item at home at once, so that returns never grow the stack or the pool's children.
        stack.reserve(pooledObjects.size());
        stack.push_back(&item);
        GetTransform().ReserveChildren(GetTransform().ChildCount() + (pooledObjects.size() - stack.size()));
    }

    bool IsStackEmpty() const { return stack.empty(); }

    // Never runs out: an empty stack grows by exactly one clone first.
    TItem& GetPooledObject() {
        if (IsStackEmpty()) {
            Self().AddItem();
        }
        const engine::Handle<TItem> top = stack.back();
        stack.pop_back();
        return top.Checked();
    }

    // Takes an item and places it under the root: the root's own local position (its offset from its
    // parent), while rotation and scale keep the world values the item had at rest.
    TItem& PlaceUnder(engine::Transform& root) {
        TItem& item = GetPooledObject();
        engine::Transform& placed = item.GetTransform();
        placed.SetParent(&root, true);
        placed.SetLocalPosition(root.GetLocalPosition());
        return item;
    }

    uint32_t poolSize = 0;

private:
    TSelf& Self() { return static_cast<TSelf&>(*this); }

    engine::Handle<TItem> objectToPool;
    std::vector<engine::Handle<TItem>> stack; // last in, first out
};

} // namespace CORE::General
