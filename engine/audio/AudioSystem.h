#pragma once
// The mixer: every voice that plays, summed into stereo at 48 kHz. With a sound device (windowed runs that
// find one) it keeps the device's queue a few frames ahead, on the main loop; otherwise it is silent and
// moves every voice on by the frame's real time, so that sounds end when they would have been heard to.
// It can keep a record of every sound started, for tests and headless runs.
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class Runtime;
class SdlAudioOutput;

// One sound started: when, what, on which object, how loud, and whether it was a one-shot.
struct AudioPlay {
    int64_t frame;
    std::string clip;
    std::string source;
    float volumeScale;
    bool oneShot;
};

class AudioSystem final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::Audio; }
    static constexpr int kChannels = 2;

    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    bool HasDevice() const { return output_ != nullptr; }

    // The own clip replaces the source's own voice (from its beginning); a one-shot adds a voice.
    void Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool own);
    void StopAll(const AudioSource& source);
    bool IsPlayingOwn(const AudioSource& source) const;
    size_t VoiceCount() const { return voices_.size(); }

    // Sums the next `frames` stereo frames of every voice into `out` (null only moves them on) and clamps
    // the sum to -1..1.
    void Mix(float* out, size_t frames);

    void SetRecording(bool recording) { recording_ = recording; }
    const std::vector<AudioPlay>& Plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }

    void OnDraw() override;

private:
    struct Voice {
        std::shared_ptr<const AudioSamples> samples;
        Handle<AudioSource> source;
        size_t position = 0; // in frames
        float volumeScale = 1.0f;
        bool own = false;
    };
    // Adds one voice's next frames into `out` and moves it on; false when it has ended.
    bool Render(Voice& voice, float* out, size_t frames);

    Runtime& runtime_;
    std::unique_ptr<SdlAudioOutput> output_;
    std::vector<Voice> voices_;
    std::vector<float> buffer_;
    double pendingFrames_ = 0.0; // the silent clock's part of a frame not yet moved on
    bool recording_ = false;
    std::vector<AudioPlay> plays_;
};

} // namespace engine
