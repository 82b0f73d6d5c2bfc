/*
 * Supplies a clip's samples at the mixer's rate, either synthesised from the tone settings or
 * decoded from a WAV file when one is named. Samples builds them on first use and caches them
 * until Reload. CheckSettings guards both ways: MakeTone calls it before computing anything, while
 * a file is checked by decoding it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Error.h"
#include "engine/core/SettingError.h"
#include "engine/data/project/Resources.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {

constexpr float kMaxToneSeconds = 60.0f;
// Half the sample rate is the highest frequency that samples can represent; a higher tone would
// fold back to a lower pitch.
constexpr float kMaxFrequency = AudioClip::kSampleRate / 2.0f;
// The tone fades in and out over this long, so that it starts and ends without a click.
constexpr float kEdgeSeconds = 0.005f;

// One sample between -1 and 1. The phase counts cycles, not radians, and only its fraction
// matters: a triangle gives -1 at 0, 0 at 0.25 and 1 at 0.5. Noise ignores the phase and advances
// `noise` instead, which must not be 0, as xorshift would then stay at 0.
float Wave(Waveform waveform, double phase, uint32_t& noise) {
    const double cycle = phase - std::floor(phase);
    switch (waveform) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * cycle));
    case Waveform::Square:
        return cycle < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
    case Waveform::Sawtooth:
        return static_cast<float>(2.0 * cycle - 1.0);
    case Waveform::Noise:
        // xorshift32 of its own: a clip must never draw from the game's shared generator.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

// The name must not be empty, since front() is undefined on an empty string; Samples and
// CheckSettings test that before they load.
std::string ResolvePath(const std::string& file) {
    return file.front() == '/' ? file : (Resources::ProjectFolder() / file).string();
}

} // namespace

std::shared_ptr<const AudioSamples> AudioClip::Samples() const {
    // If building throws, the cache stays empty and the next call tries again.
    if (samples_ == nullptr) {
        samples_ = file.empty() ? MakeTone() : LoadWav();
    }
    return samples_;
}

// Builds the samples if they are not cached, so the first call can be slow and can throw.
float AudioClip::Length() const {
    return static_cast<float>(Samples()->Frames()) / static_cast<float>(kSampleRate);
}

// Drops only the clip's own reference; whoever still holds the old samples keeps them alive.
void AudioClip::Reload() {
    samples_.reset();
}

void AudioClip::CheckSettings(const AudioClip& clip) {
    if (!clip.file.empty()) {
        clip.LoadWav(); // a file is usable when it decodes
        return;
    }
    auto fail = [&clip](const char* field, const std::string& problem) {
        throw SettingError::AtPath("AudioClip '" + clip.GetName() + "'", field, problem);
    };
    // Written as a negated range, here and below, so that NaN, which fails every comparison, is
    // refused too.
    if (!(clip.duration > 0.0f && clip.duration <= kMaxToneSeconds)) {
        fail("duration", "must be more than 0 and at most 60 seconds");
    }
    if (!(clip.frequency > 0.0f && clip.frequency <= kMaxFrequency)) {
        fail("frequency", "must be more than 0 and at most 24000 Hz");
    }
    if (!(clip.endFrequency == 0.0f || (clip.endFrequency > 0.0f && clip.endFrequency <= kMaxFrequency))) {
        fail("endFrequency", "must be 0 or more than 0 and at most 24000 Hz");
    }
    if (!(clip.volume >= 0.0f && clip.volume <= 1.0f)) {
        fail("volume", "must be between 0 and 1");
    }
    if (!IsInEnumRange(clip.waveform)) {
        fail("waveform", "unknown waveform " + std::to_string(static_cast<int32_t>(clip.waveform)));
    }
}

std::shared_ptr<const AudioSamples> AudioClip::MakeTone() const {
    CheckSettings(*this);
    const auto frames = static_cast<size_t>(std::lround(static_cast<double>(duration) * kSampleRate));
    const double end = endFrequency > 0.0f ? endFrequency : frequency;
    // The fade takes at most half the tone. A tone of 100 frames gets an edge of 50 at most, so
    // that fading in and out do not overlap.
    const double edge = std::min<double>(kEdgeSeconds * kSampleRate, frames / 2.0);
    auto samples = std::make_shared<AudioSamples>();
    samples->data.resize(frames);
    double phase = 0.0;
    // The fixed start value makes a noise clip sound the same each time it is built.
    uint32_t noise = 0x9e3779b9u;
    for (size_t i = 0; i < frames; ++i) {
        const double progress = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0.0;
        // The first and the last frame both get 1 / edge, so the two fades mirror each other.
        const double envelope = std::min({1.0, (i + 1) / edge, (frames - i) / edge});
        samples->data[i] = Wave(waveform, phase, noise) * static_cast<float>(envelope * volume);
        // The phase is summed step by step so that the wave stays continuous while the pitch
        // glides. From 440 to 880 Hz, the step halfway through is that of 660 Hz.
        phase += (frequency + (end - frequency) * progress) / kSampleRate;
    }
    return samples;
}

std::shared_ptr<const AudioSamples> AudioClip::LoadWav() const {
    const std::string path = ResolvePath(file);
    const std::string where = "AudioClip '" + GetName() + "': file '" + path + "'";
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (stream == nullptr) {
        throw IoError(where + ": cannot be opened: " + SDL_GetError());
    }
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close the stream, on failure as well.
    if (SDL_LoadWAV_RW(stream, 1, &wav, &buffer, &length) == nullptr) {
        throw ArgumentError(where + ": not a readable WAV file: " + SDL_GetError());
    }
    // Frees SDL's buffer on every way out, including the throws below.
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);
    if (wav.freq <= 0 || wav.channels == 0) {
        throw ArgumentError(where + ": the WAV header gives no sample rate or channels");
    }
    // SDL turns the data into floats of one or two channels at the file's own rate...
    const int channels = std::min<int>(wav.channels, 2);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, channels, wav.freq) <
        0) {
        throw ArgumentError(where + ": its sample format cannot be converted: " + SDL_GetError());
    }
    // SDL converts in place, so the buffer must hold the data at its largest stage. With a growth
    // of 4, a length above 536870911 bytes is refused, which keeps the sizes within int.
    const int growth = std::max(convert.len_mult, 1);
    if (length > static_cast<Uint32>(INT32_MAX / growth)) {
        throw ArgumentError(where + ": too long to load");
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(growth));
    std::copy(buffer, buffer + length, work.begin());
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (convert.needed != 0 && SDL_ConvertAudio(&convert) < 0) {
        throw ArgumentError(where + ": its samples cannot be converted: " + SDL_GetError());
    }
    // Without a conversion SDL does not set len_cvt, so the original length counts.
    const size_t bytes = convert.needed != 0 ? static_cast<size_t>(convert.len_cvt) : length;
    const size_t sourceFrames = bytes / (sizeof(float) * static_cast<size_t>(channels));
    std::vector<float> source(sourceFrames * static_cast<size_t>(channels));
    std::memcpy(source.data(), work.data(), source.size() * sizeof(float));

    // ...and the mixer's rate is reached by linear interpolation, the same on every machine.
    auto samples = std::make_shared<AudioSamples>();
    samples->channels = channels;
    // Source frames per output frame: a file at half the mixer's rate gives 0.5, so 100 frames
    // become 200.
    const double step = static_cast<double>(wav.freq) / kSampleRate;
    const auto frames = static_cast<size_t>(std::floor(static_cast<double>(sourceFrames) / step));
    samples->data.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto first = static_cast<size_t>(at);
        // The last source frame has no successor and is blended with itself. With no source frames
        // the loop does not run, so the subtraction cannot wrap.
        const size_t second = std::min(first + 1, sourceFrames - 1);
        const auto blend = static_cast<float>(at - static_cast<double>(first));
        for (int c = 0; c < channels; ++c) {
            const float a = source[first * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const float b = source[second * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            samples->data[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = a + (b - a) * blend;
        }
    }
    return samples;
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& type) {
    type.Field("file", &AudioClip::file)
        .Field("waveform", &AudioClip::waveform)
        .Field("frequency", &AudioClip::frequency)
        .Field("endFrequency", &AudioClip::endFrequency)
        .Field("duration", &AudioClip::duration)
        .Field("volume", &AudioClip::volume)
        .Menu("AudioClip", "Audio/Clip", 0)
        .Validate(&AudioClip::CheckSettings);
}

} // namespace engine
