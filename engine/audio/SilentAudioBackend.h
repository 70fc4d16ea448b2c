#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace glintmoor {

// The backend of headless runs and of machines without a sound device: nothing is heard, but
// every voice keeps time, so a clip that does not loop ends after its length (divided by its
// pitch) of real time.
class SilentAudioBackend : public AudioBackend {
public:
    Voice play(const AudioClip& clip, Channel channel, const Settings& settings) override;
    void stop(Voice voice) override { voices_.erase(voice); }
    void pause(Voice voice) override;
    void resume(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    void setPitch(Voice voice, float pitch) override;
    bool isActive(Voice voice) const override { return voices_.count(voice) != 0; }
    void pauseAll() override { allPaused_ = true; }
    void resumeAll() override { allPaused_ = false; }
    void update(float realDelta) override;

    // Seconds into its clip, for tests; 0 for a voice that is not active.
    float position(Voice voice) const;
    float volume(Voice voice) const;

private:
    struct Playing {
        float length = 0.0f;
        float position = 0.0f;
        Settings settings;
        bool paused = false;
    };
    std::map<Voice, Playing> voices_;
    Voice nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace glintmoor
