#pragma once
// The publisher SDK stand-in. The game takes the API object, registers ready callbacks and asks it to
// initialise; some frames after the first initialisation it becomes ready and calls every registered
// callback once, on the main loop (in the after-update phase), those registered later included. Settings
// let tests make it slow, never ready, or fail its initialisation.
//
// A callback is kept until it has been called: one whose owner may be gone by then should hold a handle to
// it, not a pointer.
#include "engine/core/EngineSystem.h"
#include "engine/core/Error.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Runtime;

using OrvantaParameters = std::map<std::string, std::any>;

// What the SDK throws when it refuses a call.
class OrvantaError : public Error {
public:
    using Error::Error;
    const char* TypeName() const noexcept override { return "OrvantaError"; }
};

struct OrvantaSettings {
    enum class Mode { Ready, NeverReady, InitializationFails };
    Mode mode = Mode::Ready;
    // Ready in the after-update phase of the frame this many frames after the first initialisation
    // (frame 0 is the time before the first frame, when scenes load at start-up).
    int64_t readyAfterFrames = 3;
};

class Orvanta final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::PublisherSdk; }
    explicit Orvanta(Runtime& runtime) : runtime_(runtime) {}

    // The API object of the running runtime.
    static Orvanta& Api();

    void Configure(const OrvantaSettings& settings) { settings_ = settings; }
    void RegisterReadyCallback(std::function<void()> callback);
    // Null, or a map of any values; later calls add to and replace earlier parameters. The first call that
    // succeeds starts the way to ready. Throws OrvantaError when the settings say it fails.
    void Initialize(const OrvantaParameters* parameters = nullptr);

    bool IsInitialized() const { return initialized_; }
    bool IsReady() const { return ready_; }
    int InitializeCalls() const { return initializeCalls_; }
    const OrvantaParameters& Parameters() const { return parameters_; }

    void OnAfterUpdate() override;

private:
    Runtime& runtime_;
    OrvantaSettings settings_;
    std::vector<std::function<void()>> callbacks_;
    size_t called_ = 0; // callbacks before this index have been called
    OrvantaParameters parameters_;
    int64_t initializedAtFrame_ = 0;
    int initializeCalls_ = 0;
    bool initialized_ = false;
    bool ready_ = false;
};

} // namespace engine
