#pragma once
// Answers a payload-free notification through a callback list bound in the scene. It is registered with
// its notification while it is enabled.
#include "engine/core/Component.h"
#include "engine/data/reflection/CallbackList.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/GameEvent.h"

class GameEventListener : public engine::Component {
public:
    engine::Handle<GameEvent> Event;
    engine::CallbackList<> Response;

    // Enabling a listener without an Event is an error, and it stays unregistered.
    void OnEnable() override;
    void OnDisable() override;
    // Invokes Response, for bindings in scene data; the notification itself calls Response directly.
    void OnEventRaised();

    static void Reflect(engine::TypeBuilder<GameEventListener>& type);
};
