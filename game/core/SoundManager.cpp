/*
 * Plays the game's effects and background music through one session-wide component with two audio
 * sources, so either kind can be stopped without the other. Instance() creates the object when
 * none is live; awake() then registers it, loads the clips, reads the two switches from
 * PrefManager and subscribes to their change messages. Playing an effect depends on isSoundOn and
 * starting the music on isMusicOn, and the message handlers keep both flags in step with the saved
 * settings.
 */
#include "game/core/SoundManager.h"

#include <array>
#include <cassert>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameSession.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"

namespace glintmoor {
namespace {

// The position of a name is the numeric value of its Sound member, and the name also completes the
// clip's path under Audio/. "dieMan0" at index 12 thus makes static_cast<Sound>(12) play
// Audio/dieMan0. A list shorter than soundCount would end in null pointers, which neither
// SoundName nor SoundFromName can work with.
constexpr std::array<const char*, SoundManager::soundCount> kSoundNames = {
    "button",        "hideAttack",   "sourceClick",
    "sourceCompose", "handChange",   "shootZoominEnd",
    "shootDrawEnd",  "shootFireEnd", "shootHideEnd",
    "shootIceEnd",   "shootMoveEnd", "sourceVibrate",
    "dieMan0",       "dieMan1",      "dieMan2",
    "dieMan3",       "dieMan4",      "dieMan5",
    "dieWoman0",     "dieWoman1",    "dieWoman2",
    "dieWoman3",     "dieWoman4",    "dieWoman5",
    "enemy2Defense", "tnt",
};

std::string clipPath(SoundManager::Sound sound) {
    return "Audio/" + SoundManager::SoundName(sound);
}

}  // namespace

std::string SoundManager::SoundName(Sound sound) {
    auto index = static_cast<std::size_t>(sound);
    assert(index < kSoundNames.size() && "not a Sound member");
    return index < kSoundNames.size() ? kSoundNames[index] : std::to_string(index);
}

std::optional<SoundManager::Sound> SoundManager::SoundFromName(const std::string& name) {
    for (std::size_t i = 0; i < kSoundNames.size(); ++i) {
        if (name == kSoundNames[i]) {
            return static_cast<Sound>(i);
        }
    }
    return std::nullopt;
}

SoundManager& SoundManager::Instance() {
    if (GameSession::findLive<SoundManager>() == nullptr) {
        GameObject* object = GameObject::create("SoundManager");
        Engine::current().scenes().dontDestroyOnLoad(*object);
        object->addComponent<SoundManager>();
    }
    // The manager is registered by its awake(), so that has to run inside addComponent for this
    // second lookup to find it.
    SoundManager* live = GameSession::findLive<SoundManager>();
    assert(live != nullptr && "the SoundManager object must be active");
    return *live;
}

void SoundManager::awake() {
    GameSession::current().setLive(this);
    audioSource = gameObject().addComponent<AudioSource>();
    audioSource->playOnAwake = false;
    bgAudioSource = gameObject().addComponent<AudioSource>();
    bgAudioSource->playOnAwake = false;
    bgAudioSource->music = true;

    bg_normal = AudioClip::load("Audio/bg_normal");
    for (int i = 0; i < soundCount; ++i) {
        auto sound = static_cast<Sound>(i);
        soundCache[sound] = AudioClip::load(clipPath(sound));
    }
    // The messages report later changes only, so the starting state is read from the saved
    // settings.
    isSoundOn = PrefManager::isSoundEnable();
    isMusicOn = PrefManager::isBgMusiceEnable();

    MessageManager& bus = MessageManager::instance();
    bus.Subscribe(MessageManager::MUSIC_STATUS_CHANGE, this, [this] { onMusicStatusChanged(); });
    bus.Subscribe(MessageManager::SOUND_STATUS_CHANGE, this, [this] { onSoundStatusChanged(); });
}

void SoundManager::onDestroy() {
    // The subscribed lambdas hold this, so they must be gone before the component is.
    MessageManager& bus = MessageManager::instance();
    bus.Unsubscribe(MessageManager::MUSIC_STATUS_CHANGE, this);
    bus.Unsubscribe(MessageManager::SOUND_STATUS_CHANGE, this);
    GameSession::clearLive(this);
}

void SoundManager::playSound(Sound sound) {
    if (!isSoundOn) {
        return;
    }
    auto cached = soundCache.find(sound);
    if (cached == soundCache.end()) {
        cached = soundCache.emplace(sound, AudioClip::load(clipPath(sound))).first;
    }
    // A null clip stays in the cache, so a sound that failed to load is silent and is not loaded
    // again.
    if (cached->second != nullptr && audioSource) {
        audioSource->playOneShot(cached->second);
    }
}

void SoundManager::playSound(const std::string& sound) {
    // The name is looked up before the switch is checked, so an unknown one is logged even with
    // sound off.
    std::optional<Sound> member = SoundFromName(sound);
    if (!member) {
        Log::error("vrd SoundManager.playSound: no sound named \"" + sound + "\"");
        return;
    }
    playSound(*member);
}

void SoundManager::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (isSoundOn && clip != nullptr && audioSource) {
        audioSource->playOneShot(clip);
    }
}

void SoundManager::stopCurrentSound() {
    if (audioSource) {
        audioSource->stop();
    }
}

void SoundManager::playBg() {
    if (!isMusicOn || !bgAudioSource) {
        return;
    }
    // The track carries on from scene to scene instead of starting over.
    if (bgAudioSource->isPlaying() && bgAudioSource->clip == bg_normal) {
        return;
    }
    bgAudioSource->stop();
    bgAudioSource->clip = bg_normal;
    bgAudioSource->loop = true;
    bgAudioSource->play();
}

void SoundManager::stopBg() {
    if (bgAudioSource && bgAudioSource->isPlaying()) {
        bgAudioSource->stop();
    }
}

void SoundManager::pauseBg() {
    if (bgAudioSource) {
        bgAudioSource->pause();
    }
}

void SoundManager::resumeBg() {
    if (bgAudioSource) {
        bgAudioSource->unPause();
    }
}

void SoundManager::noSlowdown() {
    if (audioSource) {
        audioSource->pitch = 1.0f;
    }
    if (bgAudioSource) {
        bgAudioSource->pitch = 1.0f;
    }
}

void SoundManager::onMusicStatusChanged() {
    // The message carries no value, so the setting is read again. The flag must change before
    // playBg() runs, which returns at once while isMusicOn is false.
    isMusicOn = PrefManager::isBgMusiceEnable();
    if (isMusicOn) {
        playBg();
    } else {
        stopBg();
    }
}

void SoundManager::onSoundStatusChanged() {
    // Nothing is stopped here: the flag keeps later effects from starting.
    isSoundOn = PrefManager::isSoundEnable();
}

}  // namespace glintmoor
