#pragma once
// The sound device, fed from the main loop through SDL's queue: no audio callback, so no second thread
// ever touches the mixer.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class SdlAudioOutput {
public:
    // The default device playing float stereo at `rate`, or null when there is none (said in the log).
    static std::unique_ptr<SdlAudioOutput> Open(int rate);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    size_t QueuedFrames() const;
    void Queue(const float* samples, size_t frames);

private:
    explicit SdlAudioOutput(uint32_t device) : device_(device) {}
    uint32_t device_;
};

} // namespace engine
