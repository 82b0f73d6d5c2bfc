/*
 * Ties a component to an event for as long as it is enabled: enabling registers it, OnEventRaised
 * invokes Response, and disabling or destruction unregisters it.
 */
#include "src/core/GameEventListener.h"

#include "engine/core/SceneObject.h"

GameEventListener::~GameEventListener() { OnDisable(); }

void GameEventListener::OnEnable() {
    if (!Event) {
        throw engine::MissingReferenceError("GameEventListener on '" + GetObject().GetName() + "': Event is not set");
    }
    Event->RegisterListener(*this);
    // Kept apart from Event, so that OnDisable leaves the event that was joined even if Event has
    // been reassigned since.
    registeredWith_ = Event;
}

void GameEventListener::OnDisable() {
    if (GameEvent* registered = registeredWith_.Get()) {
        registered->UnregisterListener(*this);
    }
    registeredWith_.Reset();
}

void GameEventListener::OnEventRaised() { Response.Invoke(); }

void GameEventListener::Reflect(engine::TypeBuilder<GameEventListener>& type) {
    type.Field("Event", &GameEventListener::Event)
        .Field("Response", &GameEventListener::Response)
        .Operation("OnEventRaised", &GameEventListener::OnEventRaised);
}
