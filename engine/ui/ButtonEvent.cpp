#include "engine/ui/ButtonEvent.h"

namespace engine {

void ButtonEvent::Invoke() const {
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
        // A copy, so that a listener may add or remove listeners while it runs.
        const std::function<void()> listener = listeners_[i];
        listener();
    }
}

} // namespace engine
