/*
 * Drives audio sources through a real engine and its mixer, with no sound device involved. Sources
 * turn their fields and calls into mixer voices, and the mixer logs what happens to each voice as
 * events. The tests step the engine frame by frame, then compare that log, the source's own state
 * and, in one test, what the silent backend holds. Clips are written to temporary content and
 * loaded before any source uses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/render/TempContent.h"

namespace glintmoor {
namespace {

// A power of two is exact in binary floating point, so frame times add up without rounding: 32
// frames are exactly 0.5 s. The tests that name the frame on which a clip ends rely on this.
constexpr float kFrame = 1.0f / 64.0f;
using MixerKind = AudioMixer::Event::Kind;

// Members are built in declaration order, so the content folder and the engine exist before the
// constructor body loads clips. They are destroyed in reverse: the clips are released first, then
// the engine, then the folder.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        // The component types are registered so that the JSON content in the last test can name
        // AudioSource by its type string.
        AudioTypes::registerAll(ComponentRegistry::instance());
        WavBytes half;  // 0.5 s
        content.write("Audio/shoot.wav", half.bytes());
        WavBytes quarter;
        // 2000 frames at 8000 Hz last 0.25 s, which is 16 engine frames. The song below has 16000
        // frames and so lasts 2 s, or 128 engine frames.
        quarter.frames = 2000;
        content.write("Audio/click.wav", quarter.bytes());
        WavBytes song;
        song.frames = 16000;
        content.write("Audio/bg_normal.wav", song.bytes());
        shoot = AudioClip::load("Audio/shoot");
        click = AudioClip::load("Audio/click");
        song_ = AudioClip::load("Audio/bg_normal");
    }

    // Makes a new object on each call, so several sources can exist side by side even under the
    // same name.
    AudioSource* source(const char* name = "Player") {
        return GameObject::create(name)->addComponent<AudioSource>();
    }
    AudioMixer& mixer() { return engine.service<AudioMixer>(); }
    void frames(int n) { engine.runFrames(n, kFrame); }
    // Flattens the mixer's events to "kind clip" strings in the order they happened. The service
    // pointer is used without a check, so the mixer must already exist when this is called.
    std::vector<std::string> journal() const {
        std::vector<std::string> out;
        for (const auto& e : engine.findService<AudioMixer>()->events()) {
            out.push_back(std::string(AudioMixer::kindName(e.kind)) + " " + e.clip);
        }
        return out;
    }

    TempContent content;
    Engine engine;
    std::shared_ptr<AudioClip> shoot;
    std::shared_ptr<AudioClip> click;
    std::shared_ptr<AudioClip> song_;
};

TEST_F(AudioSourceTest, ALoopingClipPlaysUntilStopped) {
    ASSERT_NE(shoot, nullptr);
    AudioSource* player = source();
    player->clip = shoot;
    player->loop = true;
    player->play();
    // Five seconds are ten lengths of the 0.5 s clip. The log must still hold just the start and
    // the stop, so coming round again in a loop counts neither as an end nor as a new start.
    frames(64 * 5);
    EXPECT_TRUE(player->isPlaying());
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(journal(), (std::vector<std::string>{"start Audio/shoot", "stop Audio/shoot"}));
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsAfterItsLengthInRealTime) {
    struct Case {
        const char* label;
        float pitch;
        bool oneShot;
        // Clip length divided by pitch, times 64 frames a second: 0.5 s gives 32 frames, and at
        // pitch 2 it gives 16.
        int endsAfterFrames;
    };
    const Case cases[] = {
        {"own clip", 1.0f, false, 32},
        {"one-shot", 1.0f, true, 32},
        {"twice as fast", 2.0f, false, 16},
    };
    // The game stops its clock during full-screen ads; sound keeps real time.
    engine.setTimeScale(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case compares the whole log, so the events of the case before must be dropped
        // first.
        mixer().clearEvents();
        AudioSource* player = source();
        player->pitch = c.pitch;
        if (c.oneShot) {
            player->playOneShot(shoot);
        } else {
            player->clip = shoot;
            player->play();
        }
        // Stopping one frame short and then stepping once pins the end to an exact frame, and
        // catches a clip that ends early as well as one that ends late.
        frames(c.endsAfterFrames - 1);
        EXPECT_TRUE(player->isPlaying());
        frames(1);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(journal(), (std::vector<std::string>{"start Audio/shoot", "end Audio/shoot"}));
        ASSERT_EQ(mixer().events().size(), 2u);
        EXPECT_EQ(mixer().events()[1].frame - mixer().events()[0].frame,
                  static_cast<std::uint64_t>(c.endsAfterFrames));
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapAndPauseHoldsEverythingTheSourcePlays) {
    AudioSource* player = source();
    player->clip = shoot;
    player->play();
    player->playOneShot(click);
    player->playOneShot(click);
    // One voice for the source's own clip and one for each one-shot. The second one-shot adds a
    // voice and does not replace the first.
    EXPECT_EQ(mixer().activeVoiceCount(), 3u);
    frames(8);
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isPaused());
    // 64 frames would outlast every clip here, so any voice that kept running under the pause
    // would be gone by the next check.
    frames(64);
    EXPECT_EQ(mixer().activeVoiceCount(), 3u) << "nothing ends while paused";
    player->unPause();
    EXPECT_TRUE(player->isPlaying());
    frames(10);  // 18 frames of play: the 0.25 s clicks are over
    EXPECT_EQ(mixer().activeVoiceCount(), 1u);
    frames(16);  // 34 frames: the 0.5 s clip too
    EXPECT_FALSE(player->isPlaying());
    int pauses = 0;
    int resumes = 0;
    for (const auto& e : mixer().events()) {
        // Each comparison adds 0 or 1. Pausing is logged per voice, so one call on the source
        // yields three events.
        pauses += e.kind == MixerKind::Pause;
        resumes += e.kind == MixerKind::Resume;
    }
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(resumes, 3);
}

TEST_F(AudioSourceTest, VolumeMuteAndPitchReachTheSoundingVoiceOnTheNextFrame) {
    AudioSource* player = source();
    player->clip = song_;
    player->volume = 0.5f;
    player->play();
    // The cast is to a reference, so a different backend would throw here and not hand back a null
    // pointer.
    auto& silent = dynamic_cast<SilentAudioBackend&>(mixer().backend());
    // The start just logged is the newest event, and it carries the number by which the backend
    // knows the voice.
    AudioBackend::Voice voice = mixer().events().back().voice;
    EXPECT_FLOAT_EQ(silent.volume(voice), 0.5f);
    player->mute = true;
    frames(1);
    EXPECT_FLOAT_EQ(silent.volume(voice), 0.0f);
    player->mute = false;
    player->volume = 0.25f;
    player->pitch = 0.0f;
    frames(1);
    EXPECT_FLOAT_EQ(silent.volume(voice), 0.25f);
    // Read after the frame that delivered pitch 0, so movement from before the change does not
    // count against the check.
    float held = silent.position(voice);
    frames(10);
    EXPECT_FLOAT_EQ(silent.position(voice), held) << "pitch 0 holds the voice still";
}

TEST_F(AudioSourceTest, MusicIsOneTrackAndASourceSwitchedOffFallsSilent) {
    AudioSource* first = source("Music1");
    first->music = true;
    first->loop = true;
    first->clip = song_;
    first->play();
    AudioSource* second = source("Music2");
    second->music = true;
    second->clip = shoot;
    second->play();
    // No frame has run since the second source started: taking over the music track stops the
    // first voice inside the play call.
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());

    AudioSource* effects = source("Effects");
    effects->clip = shoot;
    effects->loop = true;
    effects->play();
    EXPECT_TRUE(second->isPlaying()) << "effects do not take the music channel";
    // Switching the object off silences its source at once, whereas the destroyed source below is
    // only checked after a frame.
    effects->gameObject().setActive(false);
    EXPECT_FALSE(effects->isPlaying());
    effects->play();
    EXPECT_FALSE(effects->isPlaying()) << "a source switched off does not play";
    Object::destroy(&second->gameObject());
    frames(1);
    EXPECT_EQ(mixer().activeVoiceCount(), 0u);
    // The last two stops belong to the effects source and then to the second music source, which
    // share a clip name. The refused play leaves no entry. Just one frame runs, so the 0.5 s clip
    // cannot have ended by itself.
    EXPECT_EQ(journal(), (std::vector<std::string>{"start Audio/bg_normal", "stop Audio/bg_normal",
                                                   "start Audio/shoot", "start Audio/shoot",
                                                   "stop Audio/shoot", "stop Audio/shoot"}));
}

TEST_F(AudioSourceTest, ContentSourcesPlayOnAwakeAndAMissingClipIsAnErrorOfTheFile) {
    content.write("Speaker.json", R"({"components": [{"type": "AudioSource",
        "clip": "Audio/bg_normal", "loop": true, "volume": 0.8, "music": true}]})");
    content.write("Broken.json", R"({"components": [{"type": "AudioSource",
        "clip": "Audio/none"}]})");
    // No play call and no frame follow: a source that is built from content with a clip is already
    // sounding when instantiate returns.
    GameObject* speaker = Resources::instantiate("Speaker");
    ASSERT_NE(speaker, nullptr);
    auto* player = speaker->getComponent<AudioSource>();
    // Pointer equality shows that the content got the clip loaded in the fixture and not a second
    // copy.
    EXPECT_EQ(player->clip, song_);
    EXPECT_FLOAT_EQ(player->volume, 0.8f);
    EXPECT_TRUE(player->isPlaying());
    ASSERT_FALSE(mixer().events().empty());
    EXPECT_EQ(mixer().events().back().channel, AudioMixer::Channel::Music);
    EXPECT_TRUE(mixer().events().back().loop);

    std::vector<std::string> errors;
    std::size_t id = Log::addListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    EXPECT_EQ(Resources::instantiate("Broken"), nullptr);
    Log::removeListener(id);
    // The error lines are joined because the test fixes neither how many there are nor which of
    // them names the clip.
    std::string all;
    for (const auto& e : errors) {
        all += e + "\n";
    }
    EXPECT_NE(all.find("Audio/none"), std::string::npos) << all;
}

}  // namespace
}  // namespace glintmoor
