/*
 * Plays sound effects by key through this object's audio source, or plays a source the caller
 * hands in. Start fetches the source and then copies the clip fields into the map that keyed calls
 * look up, so those calls work only after Start has run. The overload that takes a source uses
 * neither and works before that.
 */
#include "src/game/AudioManager.h"

#include "engine/core/Error.h"
#include "engine/core/SceneObject.h"

void AudioManager::PlaySfx(AudioType key) {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) {
        throw engine::MissingReferenceError("AudioManager on '" + GetObject().GetName() +
                                            "': no audio source (asked before its first frame, or its "
                                            "object carries none)");
    }
    // Using find adds no entry for an unknown key: Jump, for example, reaches end and passes a
    // null clip, as does a key whose clip is unset.
    const auto entry = clipDictionary.find(key);
    source->PlayOneShot(entry == clipDictionary.end() ? nullptr : entry->second.Get(), 1.0f);
}

void AudioManager::PlaySfx(engine::Handle<engine::AudioSource> source) {
    if (engine::AudioSource* played = source.Get()) {
        played->Play();
        return;
    }
    throw engine::MissingReferenceError(std::string("AudioManager.PlaySfx: the audio source ") +
                                        (source.IsEmpty() ? "is not set" : "was destroyed"));
}

void AudioManager::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    Initialize();
}

void AudioManager::Initialize() {
    // Every key with a clip field gets its entry, set or not; Explosion and Jump get none.
    clipDictionary.emplace(AudioType::Fireball, fireball);
    // Each entry holds its own copy of the handle, so a clip field assigned after this does not
    // change what its key plays.
    clipDictionary.emplace(AudioType::Meteor, meteor);
    clipDictionary.emplace(AudioType::Sword, sword);
    clipDictionary.emplace(AudioType::DescentTearsCast, descentTears);
    clipDictionary.emplace(AudioType::HopeStrikeCast, hopestrike);
    clipDictionary.emplace(AudioType::BasicShot, basicShot);
    clipDictionary.emplace(AudioType::LevelUp, levelUp);
    clipDictionary.emplace(AudioType::Death, death);
    clipDictionary.emplace(AudioType::Review, review);
}

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& type) {
    type.Field("fireball", &AudioManager::fireball)
        .Field("meteor", &AudioManager::meteor)
        .Field("hopestrike", &AudioManager::hopestrike)
        .Field("descentTears", &AudioManager::descentTears)
        .Field("basicShot", &AudioManager::basicShot)
        .Field("levelUp", &AudioManager::levelUp)
        .Field("death", &AudioManager::death)
        .Field("review", &AudioManager::review)
        .Field("sword", &AudioManager::sword);
}
