#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace glintmoor {

class AudioClip;
class AudioMixer;

// A player of clips on an object: one clip of its own (looping or not) started by play(), and
// any number of overlapping one-shots. Volume, pitch and mute may be changed while it plays;
// they reach the sounding voices at the source's next frame. `loop` is read when play() starts
// the clip. A source switched off or destroyed falls silent; one switched on with playOnAwake
// starts its clip.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool playOnAwake = true;
    bool music = false;  // plays its clip on the music channel, which holds one track

    // Starts `clip` from its beginning, ending what it played before (not the one-shots).
    void play();
    // Ends the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // The clip or a one-shot is sounding and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Plays `oneShot` once over whatever the source plays, at volume × volumeScale.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float volumeScale;
    };
    float effectiveVolume(float scale) const { return mute ? 0.0f : volume * scale; }
    // The mixer when the source has ever used it; teardown must not create one.
    AudioMixer* existingMixer() const;
    void pruneOneShots();

    AudioBackend::Voice voice_ = 0;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    float appliedVolume_ = 1.0f;
    float appliedPitch_ = 1.0f;
    bool appliedMute_ = false;
};

}  // namespace glintmoor
