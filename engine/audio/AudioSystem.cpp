/*
 * Turns started sounds into voices and, once per draw, advances them all by the same stretch of
 * frames. Start and StopAll edit the voice list, OnDraw decides how many frames are due, Mix walks
 * the list and drops finished voices, and Render adds one voice. The same path serves silent runs
 * with a null buffer, so looping and ending behave alike with and without a device.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How far ahead of the device the queue is kept (about 43 ms), and the most mixed in one go.
constexpr size_t kQueueAhead = 2048;
constexpr size_t kMaxMixFrames = 8192;

// The finite checks come first because clamp would let NaN through and spoil the whole sum. The
// scale has no upper bound: volume 0.5 with scale 3 gives 1.5, and Mix clips the result.
float Gain(const AudioSource& source, float volumeScale) {
    const float volume = std::isfinite(source.volume) ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    return volume * scale;
}

} // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
    if (!runtime.Settings().headless) {
        output_ = SdlAudioOutput::Open(AudioClip::kSampleRate);
    }
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool own) {
    // Loading may throw, so it comes before any change: a failed clip is neither recorded nor able
    // to cut off the voice already playing.
    std::shared_ptr<const AudioSamples> samples = clip.Samples();
    const Handle<AudioSource> handle(&source);
    if (recording_) {
        plays_.push_back(
            {runtime_.FrameCount(), clip.GetName(), source.GetObject().GetName(), volumeScale, !own});
    }
    if (own) {
        for (Voice& voice : voices_) {
            if (voice.own && voice.source == handle) {
                // Overwriting in place keeps at most one own voice per source.
                voice = Voice{std::move(samples), handle, 0, volumeScale, true};
                return;
            }
        }
    }
    voices_.push_back(Voice{std::move(samples), handle, 0, volumeScale, own});
}

void AudioSystem::StopAll(const AudioSource& source) {
    const Handle<AudioSource> handle(&source);
    std::erase_if(voices_, [&](const Voice& voice) { return voice.source == handle; });
}

bool AudioSystem::IsPlayingOwn(const AudioSource& source) const {
    const Handle<AudioSource> handle(&source);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& voice) { return voice.own && voice.source == handle; });
}

bool AudioSystem::Render(Voice& voice, float* out, size_t frames) {
    const AudioSource* source = voice.source.Get();
    const AudioSamples& samples = *voice.samples;
    const size_t total = samples.Frames();
    // An empty clip must leave here: with a total of 0 the loop below would never make progress if
    // the voice loops.
    if (source == nullptr || total == 0) {
        return false;
    }
    const bool loop = voice.own && source->loop;
    const float gain = Gain(*source, voice.volumeScale);
    const auto channels = static_cast<size_t>(samples.channels);
    size_t done = 0;
    while (done < frames) {
        // Takes what fits before the clip's end. With 100 frames in total, position 90 and 30
        // wanted, a looping voice takes 10, wraps to 0 and takes 20.
        const size_t count = std::min(frames - done, total - voice.position);
        if (out != nullptr) {
            const float* from = samples.data.data() + voice.position * channels;
            float* to = out + done * kChannels;
            for (size_t i = 0; i < count; ++i) {
                const float left = from[i * channels] * gain;
                // For mono, channels - 1 is 0, so both sides get the same sample; for stereo it
                // picks the second.
                const float right = from[i * channels + channels - 1] * gain;
                to[i * kChannels] += left;
                to[i * kChannels + 1] += right;
            }
        }
        voice.position += count;
        done += count;
        if (voice.position == total) {
            if (!loop) {
                return false;
            }
            voice.position = 0;
        }
    }
    return true;
}

void AudioSystem::Mix(float* out, size_t frames) {
    if (out != nullptr) {
        std::fill(out, out + frames * kChannels, 0.0f);
    }
    for (size_t i = 0; i < voices_.size();) {
        if (Render(voices_[i], out, frames)) {
            ++i;
        } else {
            // The last voice fills the gap, so i stays put to render it next; the order of voices
            // does not matter to a sum.
            voices_[i] = std::move(voices_.back());
            voices_.pop_back();
        }
    }
    if (out != nullptr) {
        // Any number of sounds may overlap; the sum is clipped rather than allowed to wrap.
        for (size_t i = 0; i < frames * kChannels; ++i) {
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
        }
    }
}

void AudioSystem::OnDraw() {
    if (output_ == nullptr) {
        pendingFrames_ += static_cast<double>(runtime_.UnscaledDeltaTime()) * AudioClip::kSampleRate;
        const auto frames = static_cast<size_t>(pendingFrames_);
        // Carries the fraction over: 480.6 pending frames move the voices by 480 and leave 0.6.
        // This happens even with no voices, so idle time is not charged to a later sound.
        pendingFrames_ -= static_cast<double>(frames);
        if (frames > 0 && !voices_.empty()) {
            Mix(nullptr, frames);
        }
        return;
    }
    const size_t queued = output_->QueuedFrames();
    if (queued >= kQueueAhead) {
        return;
    }
    // Tops the queue up to its target: 1500 frames queued means 548 more are mixed.
    const size_t frames = std::min(kQueueAhead - queued, kMaxMixFrames);
    buffer_.resize(kMaxMixFrames * kChannels);
    Mix(buffer_.data(), frames);
    output_->Queue(buffer_.data(), frames);
}

} // namespace engine
