/*
 * Passes play and stop requests from a scene object to its runtime's AudioSystem, which holds the
 * voices; the component keeps no playing state itself. Starting goes through GetSystem, while
 * stopping and asking go through FindSystem and accept a null result, so a source can be disabled
 * or queried when there is no system. Enabling may start the own clip.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioSource::Play() {
    const AudioClip* own = clip.Get();
    if (own != nullptr && IsActiveAndEnabled()) {
        // The volume field is not passed here: the mixer reads it on each mix, and 1.0 is only the
        // voice's own scale.
        GetObject().GetRuntime().GetSystem<AudioSystem>().Start(*this, *own, 1.0f, true);
    }
}

void AudioSource::PlayOneShot(AudioClip* oneShot) {
    PlayOneShot(oneShot, 1.0f);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (oneShot != nullptr && IsActiveAndEnabled()) {
        GetObject().GetRuntime().GetSystem<AudioSystem>().Start(*this, *oneShot, volumeScale, false);
    }
}

void AudioSource::Stop() {
    if (AudioSystem* system = GetObject().GetRuntime().FindSystem<AudioSystem>()) {
        system->StopAll(*this);
    }
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = GetObject().GetRuntime().FindSystem<AudioSystem>();
    return system != nullptr && system->IsPlayingOwn(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*)>(&AudioSource::PlayOneShot));
}

} // namespace engine
