/*
 * Gives the registry both audio types, each with its base type, its name and its Reflect function.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioClip, DataAsset>("AudioClip", &AudioClip::Reflect);
    registry.Register<AudioSource, Component>("AudioSource", &AudioSource::Reflect);
}

} // namespace engine
