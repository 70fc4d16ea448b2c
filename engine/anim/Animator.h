#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimValue.h"
#include "engine/anim/AnimatableProperties.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

// Plays an AnimatorController on its object: one state at a time, moved on by triggers and exit
// times, its clip's curves applied to the object and its descendants and its events sent to
// onAnimationEvent of every component of the object. Stepped by the AnimatorSystem after the
// frame's updates; a disabled or inactive animator stands still and keeps its triggers.
class Animator : public Component {
public:
    // Normal follows the game's time scale; UnscaledTime runs on real time, for what must move
    // while the game is paused (the scene cover, pause dialogs).
    enum class UpdateMode { Normal, UnscaledTime };

    ResourcePath controller;
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.0f;

    // A trigger stays set until a transition uses it or it is reset.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    // Jumps to a state at once, at a fraction of its length, without a cross-fade.
    void play(const std::string& stateName, float normalizedTime = 0.0f);

    // The state playing, or being faded into; empty without a usable controller.
    const std::string& currentStateName() const;
    bool isInState(const std::string& name) const;
    // Time in the current state as a fraction of its clip's length: 1 at the end of the first
    // pass, and on past it (a looping clip counts its loops). A state without a clip is at 1.
    float normalizedTime() const;
    bool isInTransition() const;
    // The length of a clip of the controller in seconds; nullopt when it has none of that name.
    std::optional<float> clipLength(const std::string& clipName) const;
    // False when the controller is missing or broken: the animator then does nothing.
    bool hasController() const;

    void awake() override;

private:
    friend class AnimatorSystem;

    // Moves on by `delta` seconds of its clock, once a frame.
    void advance(float delta);

    struct Target {
        Ref<GameObject> object;
        bool warnedPath = false;
        bool warnedProperty = false;
    };
    struct Sample {
        GameObject* object;
        const AnimatableProperties::Binding* property;
        Target* target;
        AnimValue value;
    };
    struct Playback {
        int state = -1;
        float time = 0.0f;
        // Events right at the entry time are still due.
        bool fresh = true;
        int fading = -1;
        float fadingTime = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        // Counts state entries, so that an event handler that moves the machine on is noticed.
        std::uint64_t serial = 0;
    };

    void ensureLoaded() const;
    const AnimatorController::Transition* pickTransition() const;
    void enter(int state, float time, float fade);
    void collect(int state, float time, std::vector<Sample>& out);
    void applyPose();
    void fireEvents(float from, float to, bool inclusive);
    std::string describe() const;

    // Read on first use, so a controller set in code after creation is still picked up.
    mutable std::shared_ptr<const AnimatorController> loaded_;
    mutable std::string loadedPath_;
    mutable bool loadAttempted_ = false;
    mutable Playback playback_;
    mutable std::vector<std::string> triggers_;
    // Per clip, per curve: the object the curve drives.
    mutable std::vector<std::vector<Target>> targets_;
};

}  // namespace glintmoor
