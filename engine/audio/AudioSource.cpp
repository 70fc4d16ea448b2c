/*
 * Plays one main clip and a set of one-shots through the AudioMixer, keeping only their voice ids.
 * An id may outlive its sound, since a clip can end or other music can replace it; the mixer
 * ignores ids it no longer knows, so they are passed on unchecked. play() and playOneShot() may
 * bring the mixer into being, while the other methods use one that already exists. Each frame
 * update() drops finished one-shots and sends on volume, pitch and mute when they differ from the
 * applied values.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace glintmoor {

AudioMixer* AudioSource::existingMixer() const {
    Engine* engine = Engine::currentOrNull();
    return engine != nullptr ? engine->findService<AudioMixer>() : nullptr;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("audio: " + gameObject().name() + " cannot play while switched off");
        return;
    }
    AudioMixer& mixer = Engine::current().service<AudioMixer>();
    // The old voice is stopped before the clip is checked, so play() with no clip leaves the
    // source silent apart from its one-shots.
    if (voice_ != 0) {
        mixer.stop(voice_);
        voice_ = 0;
    }
    if (paused_) {
        // Playing anew releases the one-shots that the pause held.
        for (const OneShot& s : oneShots_) {
            mixer.resume(s.voice);
        }
        paused_ = false;
    }
    if (clip == nullptr) {
        return;
    }
    voice_ = mixer.play(clip, music ? AudioMixer::Channel::Music : AudioMixer::Channel::Effects,
                        {effectiveVolume(1.0f), pitch, loop});
    // The voice starts with these values, so update() sends it nothing until one of them changes.
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    appliedMute_ = mute;
}

void AudioSource::stop() {
    paused_ = false;
    AudioMixer* mixer = existingMixer();
    if (mixer == nullptr) {
        voice_ = 0;
        oneShots_.clear();
        return;
    }
    if (voice_ != 0) {
        mixer->stop(voice_);
        voice_ = 0;
    }
    for (const OneShot& s : oneShots_) {
        mixer->stop(s.voice);
    }
    oneShots_.clear();
}

void AudioSource::pause() {
    AudioMixer* mixer = existingMixer();
    if (paused_ || mixer == nullptr) {
        return;
    }
    paused_ = true;
    // voice_ may be 0 or already ended here, which the mixer ignores.
    mixer->pause(voice_);
    for (const OneShot& s : oneShots_) {
        mixer->pause(s.voice);
    }
}

void AudioSource::unPause() {
    AudioMixer* mixer = existingMixer();
    if (!paused_ || mixer == nullptr) {
        return;
    }
    paused_ = false;
    mixer->resume(voice_);
    for (const OneShot& s : oneShots_) {
        mixer->resume(s.voice);
    }
}

bool AudioSource::isPlaying() const {
    AudioMixer* mixer = existingMixer();
    if (paused_ || mixer == nullptr) {
        return false;
    }
    // voice_ is not cleared when the clip ends by itself, so the mixer is asked whether it still
    // sounds.
    if (mixer->isActive(voice_)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [mixer](const OneShot& s) { return mixer->isActive(s.voice); });
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::warning("audio: " + gameObject().name() + " cannot play while switched off");
        return;
    }
    if (oneShot == nullptr) {
        return;
    }
    pruneOneShots();
    AudioMixer& mixer = Engine::current().service<AudioMixer>();
    AudioBackend::Voice voice = mixer.play(oneShot, AudioMixer::Channel::Effects,
                                           {effectiveVolume(volumeScale), pitch, false});
    if (voice != 0) {
        oneShots_.push_back({voice, volumeScale});
    }
}

void AudioSource::onEnable() {
    if (playOnAwake && clip != nullptr) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

// If onDisable() ran first, voice_ is already 0 and the list empty, so this stop() finds nothing
// to end.
void AudioSource::onDestroy() {
    stop();
}

void AudioSource::update() {
    AudioMixer* mixer = existingMixer();
    if (mixer == nullptr) {
        return;
    }
    pruneOneShots();
    if (volume == appliedVolume_ && pitch == appliedPitch_ && mute == appliedMute_) {
        return;
    }
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    appliedMute_ = mute;
    mixer->setVolume(voice_, effectiveVolume(1.0f));
    mixer->setPitch(voice_, pitch);
    // A one-shot keeps its own scale: with volume 0.5 and volumeScale 0.4 it gets 0.2. Mute sends
    // 0 but does not stop the voice.
    for (const OneShot& s : oneShots_) {
        mixer->setVolume(s.voice, effectiveVolume(s.volumeScale));
        mixer->setPitch(s.voice, pitch);
    }
}

void AudioSource::pruneOneShots() {
    AudioMixer* mixer = existingMixer();
    // Without a mixer every one-shot counts as finished.
    std::erase_if(oneShots_, [mixer](const OneShot& s) {
        return mixer == nullptr || !mixer->isActive(s.voice);
    });
}

}  // namespace glintmoor
