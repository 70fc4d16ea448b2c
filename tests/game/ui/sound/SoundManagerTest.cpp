/*
 * Checks SoundManager through what reaches the audio side: its cache of clips, the effects it lets
 * through and the music events logged by the mixer. The preferences act as gates, so the tests
 * switch them between calls and compare the whole log so far. Scene loads in between show that the
 * manager and its music outlast a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/BaseController.h"
#include "game/core/PrefManager.h"
#include "game/core/SoundManager.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

class SoundManagerTest : public LevelFixture {
protected:
    // "start Audio/bg_normal loop" and the like, for the music channel.
    std::vector<std::string> music() {
        std::vector<std::string> out;
        // The log is only read here, so each call returns the music history from the start, not
        // just what is new since the last call.
        for (const auto& e : engine.service<AudioMixer>().events()) {
            if (e.channel == AudioMixer::Channel::Music) {
                out.push_back(std::string(AudioMixer::kindName(e.kind)) + " " + e.clip +
                              (e.loop ? " loop" : ""));
            }
        }
        return out;
    }
    // A scene with a controller that does or does not want music.
    void enterScene(bool enableMusic) {
        // ASSERT_TRUE returns without a value when it fails, so this helper must stay void.
        ASSERT_TRUE(engine.scenes().loadSceneNow("Sandbox"));
        // The scope stays open until the function ends, so the controller's fields are set while
        // it is still in force.
        Engine::ConstructionScope scope;
        auto* controller = GameObject::create("Controller")->addComponent<BaseController>();
        controller->DontDestroy.path = "DontDestroy/DontDestroy";
        controller->enableMusic = enableMusic;
    }
};

TEST_F(SoundManagerTest, LivesOnItsOwnObjectAcrossScenesWithEverySoundLookedUpOnce) {
    // The clip has to go before the manager is first asked for here, or the lookup would find it.
    overlay.remove("Audio/tnt.wav");
    SoundManager& sounds = SoundManager::Instance();
    EXPECT_EQ(sounds.gameObject().name(), "SoundManager");
    // A missing clip still has its entry, holding null, so the size equals soundCount even without
    // the tnt file.
    EXPECT_EQ(sounds.soundCache.size(), static_cast<std::size_t>(SoundManager::soundCount));
    EXPECT_NE(sounds.soundCache[SoundManager::Sound::handChange], nullptr);
    EXPECT_EQ(sounds.soundCache[SoundManager::Sound::tnt], nullptr) << "absent clips stay empty";
    ASSERT_TRUE(engine.scenes().loadSceneNow("Sandbox"));
    EXPECT_EQ(&SoundManager::Instance(), &sounds);
    EXPECT_EQ(SoundManager::SoundFromName("dieWoman2"), SoundManager::Sound::dieWoman2);
    // Names match by exact case, and an unknown one gives an empty result.
    EXPECT_FALSE(SoundManager::SoundFromName("DieWoman2"));
}

TEST_F(SoundManagerTest, EffectsPlayOnlyWhileSoundIsOn) {
    SoundManager& sounds = SoundManager::Instance();
    auto clip = AudioClip::load("Audio/dieMan0");
    ASSERT_NE(clip, nullptr);
    PrefManager::setSoundEnable(false);
    sounds.playSound(SoundManager::Sound::handChange);
    sounds.playSound("dieWoman2");
    sounds.playSound(clip);
    EXPECT_TRUE(effectsPlayed().empty());

    PrefManager::setSoundEnable(true);
    sounds.playSound(SoundManager::Sound::handChange);
    sounds.playSound("dieWoman2");
    sounds.playSound(clip);
    // A null clip is accepted and adds nothing, so four calls leave three entries. The muted calls
    // above are not held back for later either.
    sounds.playSound(std::shared_ptr<AudioClip>());
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"Audio/handChange", "Audio/dieWoman2", "Audio/dieMan0"}));
}

TEST_F(SoundManagerTest, MusicWaitsForItsSwitchAndCarriesOnFromSceneToScene) {
    enterScene(true);
    EXPECT_TRUE(music().empty()) << "music is off on a fresh install";
    // The scene's request was kept while music was off, so turning the switch on starts the track
    // with no new scene.
    PrefManager::setBgMusiceEnable(true);
    EXPECT_EQ(music(), std::vector<std::string>{"start Audio/bg_normal loop"});
    enterScene(true);
    enterScene(true);
    EXPECT_EQ(music().size(), 1u) << "not restarted";

    SoundManager::Instance().pauseBg();
    SoundManager::Instance().resumeBg();
    // Entering a scene without music and then turning the switch off add a single stop between
    // them, which brings the log to four events.
    enterScene(false);
    PrefManager::setBgMusiceEnable(false);
    EXPECT_EQ(music(), (std::vector<std::string>{
                           "start Audio/bg_normal loop", "pause Audio/bg_normal loop",
                           "resume Audio/bg_normal loop", "stop Audio/bg_normal loop"}));
    // With the switch off, a scene that wants music adds nothing to those four.
    enterScene(true);
    EXPECT_EQ(music().size(), 4u);
}

}  // namespace
}  // namespace glintmoor
