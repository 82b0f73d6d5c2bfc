/*
 * Opens an SDL audio device and pushes mixed samples into its queue. Open either returns a running
 * device or undoes its own initialisation and returns null; the destructor closes the device
 * before releasing the subsystem. Sizes are converted between frames and SDL's bytes.
 */
#include "engine/audio/SdlAudioOutput.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <string>

namespace engine {

namespace {
constexpr size_t kFrameBytes = 2 * sizeof(float);
} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    // The null callback selects queueing, and allowing no changes makes SDL convert for the
    // hardware, so kFrameBytes stays right.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        Log::Info(std::string("No sound device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t SdlAudioOutput::QueuedFrames() const {
    return SDL_GetQueuedAudioSize(device_) / kFrameBytes;
}

void SdlAudioOutput::Queue(const float* samples, size_t frames) {
    if (SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * kFrameBytes)) != 0) {
        Log::Error(std::string("Sound output failed: ") + SDL_GetError());
    }
}

} // namespace engine
