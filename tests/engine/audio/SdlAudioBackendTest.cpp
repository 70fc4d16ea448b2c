/*
 * Exercises the SDL backend and compares its bookkeeping of voices with what SDL_mixer itself
 * reports for the channels. A voice number identifies one playback, while a channel is a slot that
 * later voices reuse, and most checks concern keeping the two apart. Ends arrive through a
 * finished callback and take effect for the caller in update, so tests call update before
 * expecting a voice to have ended. The last test puts the backend under the mixer service and
 * follows the events from there.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/render/TempContent.h"

namespace glintmoor {
namespace {

using Channel = AudioBackend::Channel;
using Settings = AudioBackend::Settings;

// Every test runs on SDL's dummy driver: a real mixer on a real audio thread, with no device.
// The clips are long enough (10 s at 8 kHz) that none ends by itself while a test runs; a test
// that needs an end makes it happen.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    SdlAudioBackendTest() {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string at once, because the setenv call below may invalidate the
            // pointer that getenv returned.
            previousDriver = old;
        }
        // SDL picks its driver when audio is opened, so the variable has to be set before any test
        // opens a backend.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WavBytes long_;
        long_.frames = 80000;
        content.write("Audio/long.wav", long_.bytes());
        WavBytes stereo;
        stereo.channels = 2;
        stereo.rate = 22050;
        stereo.frames = 220500;
        content.write("Audio/stereo.wav", stereo.bytes());
        clip = AudioClip::load("Audio/long");
        stereoClip = AudioClip::load("Audio/stereo");
    }
    ~SdlAudioBackendTest() override {
        if (previousDriver) {
            setenv("SDL_AUDIODRIVER", previousDriver->c_str(), 1);
        } else {
            // A variable that was not set before is removed again, since setting it to an empty
            // string would not restore the old state.
            unsetenv("SDL_AUDIODRIVER");
        }
    }

    // Gives null when the backend is of another type, which is how the tests notice a fallback to
    // silence.
    static SdlAudioBackend* sdl(AudioBackend* backend) {
        return dynamic_cast<SdlAudioBackend*>(backend);
    }
    std::unique_ptr<AudioBackend> openSdl() {
        std::unique_ptr<AudioBackend> backend = SdlAudioBackend::open();
        // ASSERT macros return void and cannot be used in a function that returns a value. The
        // failure is only recorded here, so callers check the pointer themselves before they use
        // it.
        EXPECT_NE(sdl(backend.get()), nullptr) << "fell back to the silent backend";
        return backend;
    }

    std::optional<std::string> previousDriver;
    TempContent content;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioClip> stereoClip;
};

TEST_F(SdlAudioBackendTest, OpensTheDeviceAndPlaysUntilStopped) {
    ASSERT_NE(clip, nullptr);
    std::unique_ptr<AudioBackend> backend = openSdl();
    SdlAudioBackend* b = sdl(backend.get());
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->frequency(), 0);
    EXPECT_GE(b->deviceChannels(), 1);
    for (const auto& c : {clip, stereoClip}) {
        SCOPED_TRACE(c->name());
        AudioBackend::Voice voice = b->play(*c, Channel::Effects, {});
        // 0 is the number that means no voice was started.
        ASSERT_NE(voice, 0u);
        // The channel is noted while the voice is alive, because it is still needed after the stop
        // to ask SDL_mixer about it.
        int channel = b->channelOf(voice);
        ASSERT_GE(channel, 0);
        EXPECT_EQ(Mix_Playing(channel), 1);
        b->update(1.0f / 60.0f);
        EXPECT_TRUE(b->isActive(voice));
        b->stop(voice);
        EXPECT_FALSE(b->isActive(voice));
        EXPECT_EQ(Mix_Playing(channel), 0);
        // Stopping took effect without an update. This one makes sure that handling the finished
        // callback afterwards does not revive the voice.
        b->update(1.0f / 60.0f);
        EXPECT_FALSE(b->isActive(voice));
    }
}

TEST_F(SdlAudioBackendTest, WithoutADeviceItFallsBackToTheDummyDriverAndSaysSoOnce) {
    // Replaces the fixture's dummy setting with a name SDL does not know, so the first attempt to
    // open must fail. The destructor still restores the value from before the fixture.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    std::size_t listener =
        Log::addListener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    std::unique_ptr<AudioBackend> backend = openSdl();
    Log::removeListener(listener);
    int said = 0;
    for (const std::string& line : lines) {
        // The line must begin with the fixed text and contain the closing part. What stands
        // between the parentheses is left open, since the reason depends on SDL.
        said += line.find("audio: no sound device (") == 0 &&
                line.find("); the game runs silent") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
    ASSERT_NE(sdl(backend.get()), nullptr);
    AudioBackend::Voice voice = backend->play(*clip, Channel::Effects, {});
    EXPECT_TRUE(backend->isActive(voice));
}

TEST_F(SdlAudioBackendTest, AClipThatEndsByItselfIsNoLongerActive) {
    std::unique_ptr<AudioBackend> backend = openSdl();
    SdlAudioBackend* b = sdl(backend.get());
    ASSERT_NE(b, nullptr);
    struct Case {
        const char* label;
        // A plain function pointer takes both the captureless lambda and the static member
        // function, so both ways of ending a voice share one table.
        void (*end)(int channel);
    };
    const Case cases[] = {
        // Halting from outside runs the callback SDL_mixer calls when a chunk is over.
        {"the mixer's own callback", [](int channel) { Mix_HaltChannel(channel); }},
        {"the callback's handling fed by hand", &SdlAudioBackend::channelFinished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AudioBackend::Voice voice = b->play(*clip, Channel::Effects, {});
        // A second voice of the same clip acts as a control: only the voice on the finished
        // channel may end, not each voice playing that clip.
        AudioBackend::Voice other = b->play(*clip, Channel::Effects, {});
        c.end(b->channelOf(voice));
        EXPECT_TRUE(b->isActive(voice)) << "the main thread learns it in update";
        b->update(1.0f / 60.0f);
        EXPECT_FALSE(b->isActive(voice));
        EXPECT_TRUE(b->isActive(other));
        // Stopped so that the next case does not begin with a leftover voice in the pool.
        b->stop(other);
    }
}

// A voice can be held by its own pause and by the global one, and it sounds only when neither
// applies. The steps below lift the two in both orders and ask SDL_mixer each time whether the
// channel is really paused.
TEST_F(SdlAudioBackendTest, PauseAndPauseAllHoldVoicesThatStayActive) {
    std::unique_ptr<AudioBackend> backend = openSdl();
    SdlAudioBackend* b = sdl(backend.get());
    ASSERT_NE(b, nullptr);
    AudioBackend::Voice held = b->play(*clip, Channel::Effects, {});
    // The settings are volume, pitch and loop, in that order.
    AudioBackend::Voice music = b->play(*clip, Channel::Music, {1.0f, 1.0f, true});
    int heldChannel = b->channelOf(held);
    EXPECT_EQ(b->channelOf(music), SdlAudioBackend::kMusicChannel);

    b->pause(held);
    b->update(0.5f);
    EXPECT_TRUE(b->isActive(held));
    EXPECT_EQ(Mix_Paused(heldChannel), 1);
    EXPECT_EQ(Mix_Paused(SdlAudioBackend::kMusicChannel), 0);

    b->pauseAll();
    EXPECT_EQ(Mix_Paused(SdlAudioBackend::kMusicChannel), 1);
    AudioBackend::Voice late = b->play(*clip, Channel::Effects, {});
    EXPECT_EQ(Mix_Paused(b->channelOf(late)), 1) << "a voice started under pauseAll waits too";
    b->resume(held);
    EXPECT_EQ(Mix_Paused(heldChannel), 1) << "pauseAll still holds it";

    // Gives the voice its own pause again while the global one still holds, which sets up the
    // opposite order of release.
    b->pause(held);
    b->resumeAll();
    EXPECT_EQ(Mix_Paused(SdlAudioBackend::kMusicChannel), 0);
    EXPECT_EQ(Mix_Paused(b->channelOf(late)), 0);
    EXPECT_EQ(Mix_Paused(heldChannel), 1) << "its own pause outlasts resumeAll";
    b->resume(held);
    EXPECT_EQ(Mix_Paused(heldChannel), 0);
    for (auto v : {held, music, late}) {
        EXPECT_TRUE(b->isActive(v));
    }
}

TEST_F(SdlAudioBackendTest, OverlappingEffectsNeverExceedThePoolAndTheOldestGivesWay) {
    std::unique_ptr<AudioBackend> backend = openSdl();
    SdlAudioBackend* b = sdl(backend.get());
    ASSERT_NE(b, nullptr);
    // Music starts first and is thus the oldest voice of all. If the choice of the oldest looked
    // beyond the effect channels, this voice would be the first to go.
    AudioBackend::Voice music = b->play(*clip, Channel::Music, {1.0f, 1.0f, true});
    constexpr int kExtra = 6;
    std::vector<AudioBackend::Voice> effects;
    for (int i = 0; i < SdlAudioBackend::kEffectChannels + kExtra; ++i) {
        effects.push_back(b->play(*clip, Channel::Effects, {}));
        ASSERT_NE(effects.back(), 0u);
        // Effects use channels 0 up to kEffectChannels - 1, so a number at or above that limit
        // would mean an effect had taken the music channel.
        EXPECT_LT(b->channelOf(effects.back()), SdlAudioBackend::kEffectChannels);
    }
    // Giving way halts a channel, which runs the finished callback: that must not end the
    // voice that took the channel over.
    b->update(1.0f / 60.0f);
    EXPECT_EQ(b->activeVoiceCount(), SdlAudioBackend::kEffectChannels + 1);
    // With -1 SDL_mixer counts all playing channels, so its total must agree with the backend's
    // own: each effect channel plus the music.
    EXPECT_EQ(Mix_Playing(-1), SdlAudioBackend::kChannels);
    for (int i = 0; i < static_cast<int>(effects.size()); ++i) {
        // Six more effects than channels were started, so numbers 0 to 5 gave way in the order
        // they began, and all from number 6 on still sound.
        EXPECT_EQ(b->isActive(effects[static_cast<std::size_t>(i)]), i >= kExtra) << "effect " << i;
    }
    EXPECT_TRUE(b->isActive(music)) << "effects never take the music's channel";

    // A stopped voice frees its channel, so the next effect takes it and nobody gives way.
    b->stop(effects[10]);
    AudioBackend::Voice next = b->play(*clip, Channel::Effects, {});
    EXPECT_TRUE(b->isActive(effects[kExtra]));
    EXPECT_TRUE(b->isActive(next));
}

// Resampling is a static function on plain samples, so no backend is opened here. The new frame
// count is the old one divided by the pitch: 1000 / 1.5 = 666.7 gives 667, and 1 / 4 still gives
// one frame, so a very short clip does not vanish.
TEST_F(SdlAudioBackendTest, ResamplingChangesTheLengthByThePitch) {
    struct Case {
        int channels;
        int frames;
        float pitch;
        int expectFrames;
    };
    const Case cases[] = {
        {1, 1000, 2.0f, 500},  {1, 1000, 0.5f, 2000}, {2, 1000, 2.0f, 500},
        {2, 1001, 0.5f, 2002}, {1, 1000, 1.5f, 667},  {1, 1, 4.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.pitch));
        // Samples are interleaved, so the buffer holds frames times channels values, and the
        // result is measured in the same way.
        std::vector<std::int16_t> in(static_cast<std::size_t>(c.frames * c.channels), 100);
        std::vector<std::int16_t> out = SdlAudioBackend::resample(in, c.channels, c.pitch);
        EXPECT_EQ(out.size(), static_cast<std::size_t>(c.expectFrames * c.channels));
    }
    // Each channel keeps its own samples; half speed puts the midpoint between two frames.
    std::vector<std::int16_t> ramp = {0, -1000, 100, -1100, 200, -1200};
    std::vector<std::int16_t> slow = SdlAudioBackend::resample(ramp, 2, 0.5f);
    ASSERT_EQ(slow.size(), 12u);
    EXPECT_EQ(slow[0], 0);
    EXPECT_EQ(slow[1], -1000);
    EXPECT_EQ(slow[2], 50);
    EXPECT_EQ(slow[3], -1050);
    // At double speed every second input frame is read, at positions 0, 2 and 4.
    std::vector<std::int16_t> fast = SdlAudioBackend::resample({0, 10, 20, 30, 40, 50}, 1, 2.0f);
    EXPECT_EQ(fast, (std::vector<std::int16_t>{0, 20, 40}));
}

TEST_F(SdlAudioBackendTest, APitchedVoiceUsesOneCachedCopyPerPitch) {
    std::unique_ptr<AudioBackend> backend = openSdl();
    SdlAudioBackend* b = sdl(backend.get());
    ASSERT_NE(b, nullptr);
    AudioBackend::Voice a = b->play(*clip, Channel::Effects, {1.0f, 2.0f, false});
    AudioBackend::Voice again = b->play(*clip, Channel::Effects, {1.0f, 2.0f, false});
    // Both voices at pitch 2 share one resampled copy. The voice at pitch 1 below adds none, as
    // the clip can be played as it is.
    EXPECT_EQ(b->pitchedCount(), 1u);
    AudioBackend::Voice plain = b->play(*clip, Channel::Effects, {});
    EXPECT_EQ(b->pitchedCount(), 1u);

    AudioBackend::Voice loop = b->play(*clip, Channel::Effects, {1.0f, 1.0f, true});
    int channel = b->channelOf(loop);
    // Lets time pass, so that the pitch changes in the middle of the 10 s clip and not at its
    // start.
    b->update(2.0f);
    b->setPitch(loop, 0.5f);
    EXPECT_EQ(b->pitchedCount(), 2u);
    EXPECT_TRUE(b->isActive(loop));
    // The voice keeps its number and its channel although the channel now plays a different copy
    // of the samples.
    EXPECT_EQ(b->channelOf(loop), channel);
    EXPECT_EQ(Mix_Playing(channel), 1);
    b->update(1.0f / 60.0f);
    EXPECT_TRUE(b->isActive(loop)) << "re-tuning is not an end";
    for (auto v : {a, again, plain}) {
        EXPECT_TRUE(b->isActive(v));
    }
}

TEST_F(SdlAudioBackendTest, AClipWhoseFileCannotBeDecodedIsRefused) {
    std::unique_ptr<AudioBackend> backend = openSdl();
    std::string error;
    // Parsing works on the bytes in memory and succeeds, but the path names a file that was not
    // written. The backend therefore fails only when it needs the file in order to play.
    auto gone =
        AudioClip::fromWav(WavBytes{}.bytes(), "Audio/gone", content.dir() + "/gone.wav", error);
    ASSERT_NE(gone, nullptr) << error;
    EXPECT_EQ(backend->play(*gone, Channel::Effects, {}), 0u);
    // One refused clip must not leave the backend unable to play others.
    EXPECT_NE(backend->play(*clip, Channel::Effects, {}), 0u);
}

TEST_F(SdlAudioBackendTest, TheMixerReportsStartStopAndEndOverIt) {
    Engine engine;
    AudioMixer& mixer = engine.service<AudioMixer>();
    mixer.setBackend(openSdl());
    // Ownership has moved to the mixer, so the typed pointer is fetched back from there and is
    // good only while the mixer keeps this backend.
    SdlAudioBackend* b = sdl(&mixer.backend());
    ASSERT_NE(b, nullptr);
    AudioBackend::Voice stopped = mixer.play(clip, Channel::Effects, {});
    AudioBackend::Voice ended = mixer.play(clip, Channel::Effects, {});
    AudioBackend::Voice music = mixer.play(clip, Channel::Music, {1.0f, 1.0f, true});
    mixer.stop(stopped);
    // Feeds the end in by hand, because the clip would otherwise play for 10 s. The mixer logs it
    // in the frame that follows, which puts it after the stop.
    SdlAudioBackend::channelFinished(b->channelOf(ended));
    engine.runFrames(1, 1.0f / 60.0f);
    std::vector<std::string> journal;
    for (const auto& e : mixer.events()) {
        // All three voices play the same clip, so the log is compared by voice number and not by
        // clip name.
        journal.push_back(std::string(AudioMixer::kindName(e.kind)) + " " +
                          std::to_string(e.voice));
    }
    auto line = [](const char* kind, AudioBackend::Voice v) {
        return std::string(kind) + " " + std::to_string(v);
    };
    EXPECT_EQ(journal, (std::vector<std::string>{line("start", stopped), line("start", ended),
                                                 line("start", music), line("stop", stopped),
                                                 line("end", ended)}));
    EXPECT_TRUE(mixer.isActive(music));
}

}  // namespace
}  // namespace glintmoor
