/*
 * Simulates playback by keeping a clock per voice. A voice enters the map with its clip's length
 * and settings, updates move it forward, and it leaves when stopped or when a clip that does not
 * loop ends. Calls naming a voice that has left do nothing, or read 0.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace glintmoor {

AudioBackend::Voice SilentAudioBackend::play(const AudioClip& clip, Channel, const Settings& s) {
    Voice voice = nextVoice_++;
    voices_[voice] = Playing{clip.length(), 0.0f, s, false};
    return voice;
}

void SilentAudioBackend::pause(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = true;
    }
}

void SilentAudioBackend::resume(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = false;
    }
}

void SilentAudioBackend::setVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.settings.volume = volume;
    }
}

void SilentAudioBackend::setPitch(Voice voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.settings.pitch = pitch;
    }
}

void SilentAudioBackend::update(float realDelta) {
    if (allPaused_ || realDelta <= 0.0f) {
        return;
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Playing& p = it->second;
        if (!p.paused) {
            // The absolute value keeps a negative pitch moving forward: 0.5 s at pitch -2 adds 1
            // s.
            p.position += realDelta * std::fabs(p.settings.pitch);
        }
        if (p.position >= p.length) {
            if (!p.settings.loop) {
                it = voices_.erase(it);
                continue;
            }
            // Keeps the overshoot so loops stay in time: 2.3 s into a 2 s clip becomes 0.3. Zero
            // length is handled apart, as fmod by zero gives NaN.
            p.position = p.length > 0.0f ? std::fmod(p.position, p.length) : 0.0f;
        }
        ++it;
    }
}

float SilentAudioBackend::position(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.position;
}

float SilentAudioBackend::volume(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.settings.volume;
}

}  // namespace glintmoor
