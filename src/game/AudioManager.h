#pragma once
// The sound-effect service: plays the clip of a key once on its own audio source, over whatever that
// source already plays, and plays a caller's own source on request (the monsters' attack sounds).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/Singleton.h"
#include "src/game/AudioType.h"

#include <map>

class AudioManager : public CORE::General::Singleton<AudioManager> {
public:
    // A key without an entry, or whose clip is unset, plays nothing. Asking before the service's first
    // frame, or of a service whose object has no audio source, is an error.
    void PlaySfx(AudioType key);
    // Restarts the source's own clip; the service's table and source are not involved.
    void PlaySfx(engine::Handle<engine::AudioSource> source);

    static void Reflect(engine::TypeBuilder<AudioManager>& type);

private:
    void Start() override;
    void Initialize();

    std::map<AudioType, engine::Handle<engine::AudioClip>> clipDictionary; // built on the first frame
    engine::Handle<engine::AudioSource> audioSource;                       // the one on this object
    engine::Handle<engine::AudioClip> fireball;
    engine::Handle<engine::AudioClip> meteor;
    engine::Handle<engine::AudioClip> hopestrike;
    engine::Handle<engine::AudioClip> descentTears;
    engine::Handle<engine::AudioClip> basicShot;
    engine::Handle<engine::AudioClip> levelUp;
    engine::Handle<engine::AudioClip> death;
    engine::Handle<engine::AudioClip> review;
    engine::Handle<engine::AudioClip> sword;
};
