#pragma once
// A component that plays sounds: its own clip (Play restarts it from the beginning) and any number of
// one-shots mixed over whatever already plays. A source without a clip plays nothing and reports nothing;
// so does one that is not active and enabled. Disabling it stops everything it plays.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    Handle<AudioClip> clip;
    float volume = 1.0f; // applies at once to everything the source plays. [Limit: 0 to 1; clamped, and 0
                         // when not finite]
    bool loop = false;   // the own clip only
    bool playOnAwake = false;

    void Play();
    void PlayOneShot(AudioClip* oneShot);
    // [Limit: volumeScale finite, >= 0; otherwise 0]
    void PlayOneShot(AudioClip* oneShot, float volumeScale);
    // Stops the own clip and every one-shot of this source.
    void Stop();
    // Whether the own clip is playing.
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<AudioSource>& type);
};

} // namespace engine
