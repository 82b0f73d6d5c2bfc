#pragma once
// The base of the typed listeners: registered with its notification while enabled, it passes each payload
// to a callback list bound in the scene. It accepts any notification asset of its payload type.
#include "engine/core/Component.h"
#include "engine/data/reflection/CallbackList.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/GenericGameEvent.h"
#include "src/core/IEventListener.h"
#include "src/core/RequireField.h"

namespace CORE::Events::Base {

template <typename TParameter, typename TGameEvent, typename TResponse>
class GenericGameEventListener : public engine::Component, public IEventListener<TParameter> {
public:
    engine::Handle<TGameEvent> GameEvent;
    TResponse Response;

    // Enabling a listener without a GameEvent is an error, and it stays unregistered.
    void OnEnable() override {
        CORE::General::RequireField(GameEvent, *this, "GameEvent").RegisterListener(*this);
    }
    void OnDisable() override {
        if (TGameEvent* event = GameEvent.Get()) {
            event->UnRegisterListener(*this);
        }
    }

    void RaiseEvent(TParameter t) override { Response.Invoke(t); }

    static void Reflect(engine::TypeBuilder<GenericGameEventListener>& type) {
        type.Field("GameEvent", &GenericGameEventListener::GameEvent)
            .Field("Response", &GenericGameEventListener::Response);
    }

protected:
    GenericGameEventListener() = default;
};

// The listener of one payload type, as the concrete listeners fix it: any notification asset of that
// payload, answered by a callback list taking the payload.
template <typename TParameter>
using PayloadListener =
    GenericGameEventListener<TParameter, GenericGameEvent<TParameter>, engine::CallbackList<TParameter>>;

} // namespace CORE::Events::Base
