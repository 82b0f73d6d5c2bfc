#pragma once
// The base of the typed notification assets: like GameEvent, but it hands every listener the same
// payload, and a listener is registered at most once.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/IEventListener.h"
#include "src/core/RaiseNewestFirst.h"

#include <algorithm>
#include <vector>

namespace CORE::Events::Base {

template <typename TParameter>
class GenericGameEvent : public engine::DataAsset {
public:
    // Synchronous, newest registration first; an error from a response ends the raise and passes on.
    void Raise(TParameter t) {
        RaiseNewestFirst(_listeners, [&t](const Registration& entry) {
            if (entry.IsLive()) {
                entry.listener->RaiseEvent(t);
            }
        });
    }
    // A second registration of the same listener is ignored.
    void RegisterListener(IEventListener<TParameter>& listener) {
        const Registration entry = Registration::Of(listener);
        if (std::find(_listeners.begin(), _listeners.end(), entry) == _listeners.end()) {
            _listeners.push_back(entry);
        }
    }
    void UnRegisterListener(IEventListener<TParameter>& listener) {
        const auto found = std::find(_listeners.begin(), _listeners.end(), Registration::Of(listener));
        if (found != _listeners.end()) {
            _listeners.erase(found);
        }
    }

    static void Reflect(engine::TypeBuilder<GenericGameEvent>& type) {
        type.Operation("Raise", &GenericGameEvent::Raise);
    }

protected:
    GenericGameEvent() = default;

private:
    // A listener that is an engine object (every listener component) is also held by handle, so that
    // one freed without its disable step (at shutdown) is skipped rather than called.
    struct Registration {
        IEventListener<TParameter>* listener;
        engine::Handle<engine::Object> object;

        static Registration Of(IEventListener<TParameter>& listener) {
            return {&listener, engine::Handle<engine::Object>(dynamic_cast<engine::Object*>(&listener))};
        }
        bool IsLive() const { return object.IsEmpty() || object.IsAlive(); }
        bool operator==(const Registration& other) const {
            return listener == other.listener && object == other.object;
        }
    };

    std::vector<Registration> _listeners; // run-time only, never saved
};

} // namespace CORE::Events::Base
