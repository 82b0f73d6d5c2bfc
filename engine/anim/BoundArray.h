#pragma once
// An array sized when an animator binds its controller: up to `kInline` elements inside the animator itself,
// so that the per-frame update of a small controller reads no memory apart from the animator and the shared
// graph; larger ones on the heap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

template <typename T, size_t kInline>
class BoundArray {
public:
    BoundArray() = default;
    BoundArray(const BoundArray&) = delete;
    BoundArray& operator=(const BoundArray&) = delete;

    // `count` value-initialised elements; the old ones are gone. Asking for the same count again allocates
    // nothing.
    void Resize(size_t count) {
        if (count <= kInline) {
            heap_.reset();
        } else if (heap_ == nullptr || count != size_) {
            heap_ = std::make_unique<T[]>(count);
        }
        size_ = count;
        std::fill(begin(), end(), T{});
    }
    void Assign(const T* from, size_t count) {
        if (count != size_) {
            Resize(count);
        }
        std::copy(from, from + count, begin());
    }

    size_t Size() const { return size_; }
    T* Data() { return size_ <= kInline ? inline_ : heap_.get(); }
    const T* Data() const { return size_ <= kInline ? inline_ : heap_.get(); }
    T& operator[](size_t index) { return Data()[index]; }
    const T& operator[](size_t index) const { return Data()[index]; }
    T* begin() { return Data(); }
    T* end() { return Data() + size_; }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + size_; }

private:
    T inline_[kInline] = {};
    std::unique_ptr<T[]> heap_;
    size_t size_ = 0;
};

} // namespace engine
