/*
 * Ties registration to the enabled state: enabling needs an Event, and disabling unregisters from
 * it.
 */
#include "src/core/GameEventListener.h"

#include "src/core/RequireField.h"

void GameEventListener::OnEnable() {
    CORE::General::RequireField(Event, *this, "Event").RegisterListener(*this);
}

void GameEventListener::OnDisable() {
    // An unset Event is tolerated here, since enabling without one already failed and left nothing
    // to unregister.
    if (GameEvent* event = Event.Get()) {
        event->UnregisterListener(*this);
    }
}

void GameEventListener::OnEventRaised() {
    Response.Invoke();
}

void GameEventListener::Reflect(engine::TypeBuilder<GameEventListener>& type) {
    type.Field("Event", &GameEventListener::Event)
        .Field("Response", &GameEventListener::Response)
        .Operation("OnEventRaised", &GameEventListener::OnEventRaised);
}
