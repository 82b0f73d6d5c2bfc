#pragma once
// A payload-free notification asset: it keeps the listeners that are enabled and calls their responses,
// newest registration first, when raised. The same listener may be registered twice and is then called twice.
#include "engine/core/Handle.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <vector>

class GameEventListener;

class GameEvent : public engine::DataAsset {
public:
    // Synchronous; an error from a response ends the raise and passes on to the raiser.
    void Raise();
    void RegisterListener(GameEventListener& listener);
    // Removes the earliest registration of the listener; nothing when it is absent.
    void UnregisterListener(GameEventListener& listener);

    static void Reflect(engine::TypeBuilder<GameEvent>& type);

private:
    // Run-time only, never saved. Handles, so that a listener freed without its disable step (at shutdown)
    // is skipped rather than called.
    std::vector<engine::Handle<GameEventListener>> listeners;
};
