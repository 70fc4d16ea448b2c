#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace glintmoor {

// Plays through SDL2_mixer. Effects share a pool of mixer channels and overlap; when every one
// is busy the oldest effect gives way. Music has a channel of its own. SDL_mixer cannot change
// speed, so a pitch other than 1 plays a resampled copy of the clip, made once per (clip, pitch).
// One backend at a time: it owns SDL's audio subsystem and the mixer device while it lives.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kEffectChannels = 24;
    static constexpr int kMusicChannel = kEffectChannels;  // past the effect pool
    static constexpr int kChannels = kEffectChannels + 1;

    // Opens the sound device; on a machine without one, SDL's dummy driver (silent, but every
    // voice keeps time); when even that fails, a SilentAudioBackend. Never null.
    static std::unique_ptr<AudioBackend> open();
    ~SdlAudioBackend() override;

    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    Voice play(const AudioClip& clip, Channel channel, const Settings& settings) override;
    void stop(Voice voice) override;
    void pause(Voice voice) override;
    void resume(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    void setPitch(Voice voice, float pitch) override;
    bool isActive(Voice voice) const override { return voices_.count(voice) != 0; }
    void pauseAll() override;
    void resumeAll() override;
    void update(float realDelta) override;

    // Interleaved 16-bit frames made to play `pitch` times as fast (linear interpolation):
    // pitch 2 gives half the frames, 0.5 twice as many.
    static std::vector<std::int16_t> resample(const std::vector<std::int16_t>& samples,
                                              int channels, float pitch);

    // What SDL's channel-finished callback does on the audio thread, for tests that end a
    // channel without waiting for it; the next update() retires the voice on it.
    static void channelFinished(int channel);

    // The mixer channel a voice plays on, -1 when it is not active; for tests.
    int channelOf(Voice voice) const;
    int activeVoiceCount() const { return static_cast<int>(voices_.size()); }
    // The device's format, which every clip is converted to.
    int frequency() const { return frequency_; }
    int deviceChannels() const { return channels_; }
    // Resampled copies made so far.
    std::size_t pitchedCount() const { return pitched_.size(); }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
    // Samples in the device's format, interleaved, and a chunk that reads them in place.
    struct Sound {
        std::vector<std::int16_t> samples;
        ChunkPtr chunk;
    };
    struct Playing {
        int channel = -1;
        std::string file;  // the clip, for the caches
        float length = 0.0f;
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        float position = 0.0f;  // seconds into the clip at pitch 1
        std::uint64_t order = 0;
        // After a pitch change mid-play: the rest of the clip (or, for a loop, the clip turned
        // to start at that point), owned by the voice.
        Sound own;
    };

    SdlAudioBackend(int frequency, int channels);
    const Sound* original(const std::string& file);
    const Sound* pitched(const std::string& file, float pitch);
    // A free channel of the pool, making the oldest effect give way when there is none.
    int freeEffectChannel();
    // Stops what plays on `channel` and forgets its voice.
    void halt(int channel);
    bool startChunk(Playing& p, Mix_Chunk* chunk, int loops);

    int frequency_;
    int channels_;
    std::map<std::string, Sound> originals_;  // a file that cannot be read stays, empty
    std::map<std::pair<std::string, int>, Sound> pitched_;  // pitch in thousandths
    std::map<Voice, Playing> voices_;
    std::array<Voice, kChannels> voiceOnChannel_{};
    Voice nextVoice_ = 1;
    std::uint64_t playCount_ = 0;
    bool allPaused_ = false;
};

}  // namespace glintmoor
