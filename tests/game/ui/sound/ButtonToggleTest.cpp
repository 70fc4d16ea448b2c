/*
 * Checks the settings switches and the button click sound, from the saved preference through to
 * the picture and the audio. A toggle is built on its own object, given one frame, then tapped or
 * called directly, and the result is read back from the component, PrefManager and SoundManager.
 * Saved values persist between the steps of a test, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/PrefManager.h"
#include "game/core/SoundManager.h"
#include "game/ui/sound/ButtonSound.h"
#include "game/ui/sound/ButtonToggleBgMusic.h"
#include "game/ui/sound/ButtonToggleSound.h"
#include "game/ui/sound/ButtonToggleVibrate.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

class ButtonToggleTest : public LevelFixture {
public:
    // Image and Button go on before the toggle itself. The tests run one frame before they use its
    // img and btn, so a new caller should do the same.
    template <class T>
    T* makeToggle() {
        GameObject* object = GameObject::create("Toggle");
        object->addComponent<Image>();
        object->addComponent<Button>();
        T* toggle = object->addComponent<T>();
        toggle->on = "UI/Pictures/switchOn";
        toggle->off = "UI/Pictures/switchOff";
        return toggle;
    }
};

// Each switch starts from its saved value, and a tap flips the picture and the saved value, which
// a restart reads back from the store.
TEST_F(ButtonToggleTest, EachSwitchShowsAndFlipsItsSavedValue) {
    struct Case {
        const char* name;
        std::function<ButtonToggle*(ButtonToggleTest&)> make;
        std::function<bool()> saved;
        // State expected from an empty store: music starts off, sound and vibration start on. All
        // later expectations in the loop are this value or its opposite.
        bool freshDefault;
    };
    const Case cases[] = {
        {"music", [](ButtonToggleTest& t) { return t.makeToggle<ButtonToggleBgMusic>(); },
         &PrefManager::isBgMusiceEnable, false},
        {"sound", [](ButtonToggleTest& t) { return t.makeToggle<ButtonToggleSound>(); },
         &PrefManager::isSoundEnable, true},
        {"vibrate", [](ButtonToggleTest& t) { return t.makeToggle<ButtonToggleVibrate>(); },
         &PrefManager::isVibrateEnable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonToggle* toggle = c.make(*this);
        frames(1);
        ASSERT_TRUE(toggle->img);
        EXPECT_EQ(toggle->IsOn(), c.freshDefault);
        EXPECT_EQ(toggle->img->sprite, c.freshDefault ? toggle->on : toggle->off);

        // For music the default is false, so the tap must show the "on" picture and save true; for
        // sound it must show "off" and save false.
        toggle->btn->click();
        EXPECT_EQ(toggle->IsOn(), !c.freshDefault);
        EXPECT_EQ(c.saved(), !c.freshDefault);
        EXPECT_EQ(toggle->img->sprite, c.freshDefault ? toggle->off : toggle->on);

        // Puts the picture back to the default while the store keeps the flipped value, which the
        // restart check after the loop relies on.
        toggle->IsOn(c.freshDefault);
        EXPECT_EQ(toggle->img->sprite, c.freshDefault ? toggle->on : toggle->off);
        EXPECT_EQ(c.saved(), !c.freshDefault) << "writing IsOn only redraws";
    }
    KeyValueStore::resetShared();  // as a restart does
    EXPECT_TRUE(PrefManager::isBgMusiceEnable());
    EXPECT_FALSE(PrefManager::isSoundEnable());
    EXPECT_FALSE(PrefManager::isVibrateEnable());
}

TEST_F(ButtonToggleTest, TheMusicSwitchStartsAndStopsTheTrackAtOnce) {
    SoundManager::Instance().playBg();
    ButtonToggle* toggle = makeToggle<ButtonToggleBgMusic>();
    frames(1);
    auto musicPlaying = [] { return SoundManager::Instance().bgAudioSource->isPlaying(); };
    EXPECT_FALSE(musicPlaying());
    // No frame runs between a toggle and its check, so the music has to change within the call
    // itself.
    toggle->Toggle();
    EXPECT_TRUE(musicPlaying());
    toggle->Toggle();
    EXPECT_FALSE(musicPlaying());
}

TEST_F(ButtonToggleTest, AButtonWithAClickSoundPlaysItOnlyWhileSoundIsOn) {
    GameObject* object = GameObject::create("Button");
    Button* button = object->addComponent<Button>();
    object->addComponent<ButtonSound>();
    frames(1);
    button->click();
    PrefManager::setSoundEnable(false);
    button->click();
    // Two clicks but one entry: the first falls under the default of sound on, the second comes
    // after it is switched off.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Audio/button"});
}

}  // namespace
}  // namespace glintmoor
