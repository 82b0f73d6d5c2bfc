/*
 * Keeps listeners in registration order and calls their responses from the newest back. That order
 * is the only priority, so enabling a listener later makes it respond earlier.
 */
#include "src/core/GameEvent.h"

#include "src/core/GameEventListener.h"
#include "src/core/RaiseNewestFirst.h"

#include <algorithm>

void GameEvent::Raise() {
    CORE::Events::Base::RaiseNewestFirst(listeners, [](const engine::Handle<GameEventListener>& entry) {
        if (GameEventListener* listener = entry.Get()) {
            listener->Response.Invoke();
        }
    });
}

void GameEvent::RegisterListener(GameEventListener& listener) {
    listeners.emplace_back(&listener);
}

void GameEvent::UnregisterListener(GameEventListener& listener) {
    const auto found =
        std::find(listeners.begin(), listeners.end(), engine::Handle<GameEventListener>(&listener));
    // Erasing keeps the order of the rest: with A, B, A registered, removing A leaves B, A, and
    // the next raise calls A before B.
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void GameEvent::Reflect(engine::TypeBuilder<GameEvent>& type) {
    type.Operation("Raise", &GameEvent::Raise).Menu("GameEvent", "Events/Game Event ");
}
