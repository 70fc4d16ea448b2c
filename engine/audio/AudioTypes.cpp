/*
 * Registers AudioSource by name and ties seven of its public members to string keys; the playback
 * state, such as the voice ids and the pause flag, is left out of the registration.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void AudioTypes::registerAll(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music);
}

}  // namespace glintmoor
