#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class AudioClip;
class AudioSource;

// Plays the game's sound effects and its background music, honouring the saved sound and music
// switches. Lives on its own object, "SoundManager", that survives scene loads.
class SoundManager : public Component {
public:
    enum class Sound : std::int32_t {
        button = 0,
        hideAttack = 1,
        sourceClick = 2,
        sourceCompose = 3,
        handChange = 4,
        shootZoominEnd = 5,
        shootDrawEnd = 6,
        shootFireEnd = 7,
        shootHideEnd = 8,
        shootIceEnd = 9,
        shootMoveEnd = 10,
        sourceVibrate = 11,
        dieMan0 = 12,
        dieMan1 = 13,
        dieMan2 = 14,
        dieMan3 = 15,
        dieMan4 = 16,
        dieMan5 = 17,
        dieWoman0 = 18,
        dieWoman1 = 19,
        dieWoman2 = 20,
        dieWoman3 = 21,
        dieWoman4 = 22,
        dieWoman5 = 23,
        enemy2Defense = 24,
        tnt = 25,
    };
    static constexpr int soundCount = 26;
    static std::string SoundName(Sound sound);
    // The member of that exact name, if there is one.
    static std::optional<Sound> SoundFromName(const std::string& name);

    // Creates the "SoundManager" object on first use.
    static SoundManager& Instance();

    Ref<AudioSource> audioSource;
    Ref<AudioSource> bgAudioSource;
    // A clip that could not be loaded is kept as null, so it is looked for only once.
    std::map<Sound, std::shared_ptr<AudioClip>> soundCache;
    std::shared_ptr<AudioClip> bg_normal;
    bool isSoundOn = true;
    bool isMusicOn = false;

    void awake() override;
    void onDestroy() override;

    void playSound(Sound sound);
    // A name that is no member is a caller's error: asserted, and logged in release builds.
    void playSound(const std::string& sound);
    void playSound(const std::shared_ptr<AudioClip>& clip);
    void stopCurrentSound();
    void playBg();
    void stopBg();
    void pauseBg();
    void resumeBg();
    std::shared_ptr<AudioClip> getBgClip() const { return bg_normal; }
    void noSlowdown();

    void onMusicStatusChanged();
    void onSoundStatusChanged();

private:
};

}  // namespace glintmoor
