#pragma once
// Generational handle to an engine object. It knows whether its target lives; using a dead or empty one
// throws MissingReferenceError instead of touching freed memory.
#include "engine/core/Error.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* target) {
        if (target != nullptr) {
            const Object* object = target;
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
        } else {
            return object == nullptr ? nullptr : static_cast<T*>(object);
        }
    }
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
    void Reset() { slot_ = generation_ = 0; }

    // Handles compare by identity of their target slot, alive or not.
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Handle& a, const T* b) { return a == Handle(b); }

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// A handle of a derived type, when the target is of that type; empty otherwise.
template <typename To, typename From>
Handle<To> HandleCast(const Handle<From>& from) {
    return Handle<To>(dynamic_cast<To*>(from.Get()));
}

} // namespace engine
