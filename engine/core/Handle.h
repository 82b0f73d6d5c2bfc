#pragma once
// Generational handle to an engine object. It knows whether its target lives; using a dead or empty one
// throws MissingReferenceError instead of touching freed memory.
#include "engine/core/Error.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

// T is an engine object type, or an interface that engine objects implement (IDamageable): a handle to an
// interface names the object that implements it, and is null once that object is gone.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // For an interface, the implementer must be an engine object (ArgumentError otherwise).
    Handle(const T* target) {
        if (target != nullptr) {
            const Object* object = ObjectOf(target);
            slot_ = object->Slot();
            generation_ = object->Generation();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // The target, or null when the handle is empty or the target is gone.
    T* Get() const {
        Object* object = ObjectTable::Resolve(slot_, generation_);
        if constexpr (std::is_same_v<T, Object>) {
            return object;
        } else if constexpr (IsInterface()) {
            // A cross-cast: the handle stays the size of any other, and T may be incomplete where it is held.
            return dynamic_cast<T*>(object);
        } else {
            return object == nullptr ? nullptr : static_cast<T*>(object);
        }
    }
    // The engine object the handle names (the implementer, for an interface), or null.
    Object* Target() const { return ObjectTable::Resolve(slot_, generation_); }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    T& Checked() const {
        T* target = Get();
        if (target == nullptr) {
            throw MissingReferenceError(slot_ == 0 ? "the reference is not set"
                                                   : "the referenced object was destroyed");
        }
        return *target;
    }

    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    bool IsEmpty() const { return slot_ == 0; }
    void Reset() { *this = Handle(); }

    // Handles compare by identity of their target slot, alive or not.
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Handle& a, const T* b) { return a == Handle(b); }

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

private:
    // Asked only inside member functions, where T is complete: handles are also held to declared-only types.
    static constexpr bool IsInterface() {
        constexpr bool kInterface = !std::is_base_of_v<Object, T>;
        static_assert(!kInterface || std::is_polymorphic_v<T>,
                      "an interface handle needs a polymorphic interface");
        return kInterface;
    }
    static const Object* ObjectOf(const T* target) {
        if constexpr (IsInterface()) {
            const Object* object = dynamic_cast<const Object*>(target);
            if (object == nullptr) {
                throw ArgumentError("only engine objects can be held through an interface handle");
            }
            return object;
        } else {
            return target;
        }
    }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// A handle of a derived type, when the target is of that type; empty otherwise.
template <typename To, typename From>
Handle<To> HandleCast(const Handle<From>& from) {
    return Handle<To>(dynamic_cast<To*>(from.Get()));
}

} // namespace engine
