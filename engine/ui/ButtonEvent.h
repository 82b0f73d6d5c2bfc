#pragma once
// The listeners of one button event (click, press or release), called in the order they were added.
#include <functional>
#include <vector>

namespace engine {

class ButtonEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    // Listeners added during the call wait for the next one. An error passes to the caller.
    void Invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace engine
