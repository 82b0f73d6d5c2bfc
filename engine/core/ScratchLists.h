#pragma once
// Lists that the runtime's walks over objects and components borrow for the length of one call, so that
// showing and hiding pooled objects allocates nothing once warm. A walk may run game code that starts
// another walk (an enable step that switches another object on), so each borrow holds a list of its own.
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class ScratchLists {
public:
    // An empty list, owned until the borrow ends; its memory then goes back for the next borrow.
    class Borrowed {
    public:
        explicit Borrowed(ScratchLists& owner) : owner_(owner), list_(owner.Take()) {}
        ~Borrowed() { owner_.Give(std::move(list_)); }
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;

        std::vector<T>& operator*() { return list_; }
        std::vector<T>* operator->() { return &list_; }

    private:
        ScratchLists& owner_;
        std::vector<T> list_;
    };

    Borrowed Borrow() { return Borrowed(*this); }

private:
    std::vector<T> Take() {
        if (spare_.empty()) {
            return {};
        }
        std::vector<T> list = std::move(spare_.back());
        spare_.pop_back();
        return list;
    }
    void Give(std::vector<T>&& list) {
        list.clear();
        spare_.push_back(std::move(list));
    }

    std::vector<std::vector<T>> spare_; // one per borrow that has ended, as deep as the walks have nested
};

} // namespace engine
