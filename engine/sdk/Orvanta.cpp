/*
 * Queues callbacks until the after-update check finds that initialisation has succeeded, the mode
 * allows readiness and enough frames have passed. Once reached, readiness stays, and callbacks
 * registered later run in the next pass.
 */
#include "engine/sdk/Orvanta.h"

#include "engine/core/CallGuarded.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Orvanta& Orvanta::Api() {
    return Runtime::Current().GetSystem<Orvanta>();
}

void Orvanta::RegisterReadyCallback(std::function<void()> callback) {
    if (!callback) {
        throw ArgumentError("Orvanta: the ready callback is empty");
    }
    callbacks_.push_back(std::move(callback));
}

void Orvanta::Initialize(const OrvantaParameters* parameters) {
    // Failing calls are counted too, but leave the parameters and the initialised state alone.
    ++initializeCalls_;
    if (settings_.mode == OrvantaSettings::Mode::InitializationFails) {
        throw OrvantaError("the SDK failed to initialise");
    }
    if (parameters != nullptr) {
        for (const auto& [key, value] : *parameters) {
            parameters_[key] = value;
        }
    }
    if (!initialized_) {
        initialized_ = true;
        initializedAtFrame_ = runtime_.FrameCount();
    }
}

void Orvanta::OnAfterUpdate() {
    if (!ready_) {
        // Initialised in frame 10 with readyAfterFrames at 3, it turns ready in frame 13.
        ready_ = initialized_ && settings_.mode == OrvantaSettings::Mode::Ready &&
                 runtime_.FrameCount() >= initializedAtFrame_ + settings_.readyAfterFrames;
    }
    if (!ready_) {
        return;
    }
    // By index, as a callback may register more; those are called in this same pass.
    while (called_ < callbacks_.size()) {
        // Moved out before the call, since a registration made inside it may reallocate the
        // vector.
        std::function<void()> callback = std::move(callbacks_[called_++]);
        CallGuarded(callback);
    }
    callbacks_.clear();
    called_ = 0;
}

} // namespace engine
