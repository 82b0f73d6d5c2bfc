#pragma once
// A sound: a WAV file, or, when no file is named, a short tone described by the fields below, so that
// sounds can be authored as text. Decoded once, on first use, to the mixer's rate.
#include "engine/core/EnumRange.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class Waveform : int32_t { Sine = 0, Square = 1, Triangle = 2, Sawtooth = 3, Noise = 4 };
constexpr EnumRange<Waveform> EnumRangeOf(Waveform) {
    return {Waveform::Sine, Waveform::Noise};
}

// Interleaved float samples at the mixer's rate, one or two channels.
struct AudioSamples {
    int channels = 1;
    std::vector<float> data;

    size_t Frames() const { return data.size() / static_cast<size_t>(channels); }
};

class AudioClip : public DataAsset {
public:
    static constexpr int kSampleRate = 48000;

    std::string file; // a WAV file: absolute, or relative to the assets folder
    Waveform waveform = Waveform::Sine;
    // The tone's fields are checked when the clip loads (and by runewake-asset check); a WAV file skips them.
    float frequency = 440.0f; // Hz at the start of the tone. [Limit: > 0, <= 24000]
    float endFrequency =
        0.0f; // Hz at its end, swept linearly; 0 holds the start. [Limit: 0, or > 0 and <= 24000]
    float duration = 0.2f; // seconds. [Limit: > 0, <= 60]
    float volume = 0.5f;   // peak level. [Limit: 0 to 1]

    // Throws ArgumentError (bad tone fields, unreadable WAV data) or IoError (missing file), naming the clip
    // and the field. A failed load is tried again on the next call.
    std::shared_ptr<const AudioSamples> Samples() const;
    float Length() const; // seconds
    // Forgets the decoded samples after the fields were edited; voices already playing keep theirs.
    void Reload();

    static void Reflect(TypeBuilder<AudioClip>& type);
    // A described tone's duration (0..60 s], frequencies (0..24000 Hz], volume [0, 1] and waveform, or a file
    // that decodes; SettingError (or IoError for a file) names what is not usable.
    static void CheckSettings(const AudioClip& clip);

private:
    std::shared_ptr<const AudioSamples> MakeTone() const;
    std::shared_ptr<const AudioSamples> LoadWav() const;

    mutable std::shared_ptr<const AudioSamples> samples_;
};

} // namespace engine
