#pragma once

#include <cstdint>

namespace glintmoor {

class AudioClip;

// What the mixer asks of whatever makes the sound: voices started from clips on the effect
// channels or on the one music channel, each stopped, paused, resumed and re-tuned by id. The
// silent backend only keeps time; the device backend plays through the sound card. Voices end
// by themselves when a clip that does not loop is over; the mixer polls isActive to learn it.
class AudioBackend {
public:
    enum class Channel { Effects, Music };
    using Voice = std::uint64_t;  // 0 is no voice
    struct Settings {
        float volume = 1.0f;  // 0..1
        float pitch = 1.0f;   // playback speed; 2 plays twice as fast and ends twice as soon
        bool loop = false;
    };

    virtual ~AudioBackend() = default;

    // Starts `clip` from its beginning; 0 when it cannot be played. The mixer never has two
    // music voices at once.
    virtual Voice play(const AudioClip& clip, Channel channel, const Settings& settings) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void pause(Voice voice) = 0;
    virtual void resume(Voice voice) = 0;
    virtual void setVolume(Voice voice, float volume) = 0;
    virtual void setPitch(Voice voice, float pitch) = 0;
    // From play until the voice has ended or been stopped; a paused voice is still active.
    virtual bool isActive(Voice voice) const = 0;
    // Holds and releases every voice at once (the application leaving and regaining the
    // screen), on top of each voice's own pause.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // Once a frame, with the real time since the last call.
    virtual void update(float realDelta) = 0;
};

}  // namespace glintmoor
