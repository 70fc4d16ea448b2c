#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/anim/Ease.h"

namespace glintmoor {

class Component;
class Transform;

// A value moved towards a target over a duration, stepped by the TweenManager once a frame after
// the components' updates. Built by the factories and adjusted in a chain before the first
// frame:
//
//   Tween::scale(panel.transform(), 1.0f, 0.15f).setEase(Ease::OutBack).onComplete([this] {...});
//
// The start value is read when the tween starts (after its delay). A tween belongs to its owner
// (the component, or the transform's object): once that is destroyed the tween ends without its
// completion. The default ease is OutQuad. Copies of a handle share the tween; an empty handle
// is inactive.
class Tween {
public:
    Tween() = default;

    // A float read from `getter` at the start and written through `setter` each frame.
    static Tween to(Component& owner, std::function<float()> getter,
                    std::function<void(float)> setter, float target, float duration);
    // The world position.
    static Tween move(Transform& target, const glm::vec3& position, float duration);
    static Tween moveLocal(Transform& target, const glm::vec3& localPosition, float duration);
    // The local scale, to the same value on every axis.
    static Tween scale(Transform& target, float uniformScale, float duration);
    // Jolts the local position about where it starts and ends there. `vibrato` is jolts a
    // second, `randomness` (degrees, 0 to 180) how far each jolt may turn away from straight
    // back, `snapping` rounds positions to whole units, `fadeOut` shrinks the jolts towards the
    // end. A vector strength gives each axis its own reach; a number shakes in the x-y plane.
    static Tween shakePosition(Transform& target, float duration, const glm::vec3& strength,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
    static Tween shakePosition(Transform& target, float duration, float strength = 1.0f,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);

    Tween& setEase(Ease ease);
    // Seconds to wait, on the tween's clock, before starting; only before it has started.
    Tween& setDelay(float seconds);
    // True: runs on real time, unaffected by the game's time scale.
    Tween& setUpdate(bool unscaled);
    Tween& onComplete(std::function<void()> callback);

    // Stops the tween where it is; with `complete`, sets the target value and runs the
    // completion first (unless the owner is gone).
    void kill(bool complete = false);
    // Running or waiting out its delay.
    bool isActive() const;
    // Reached its end (or was killed with `complete`).
    bool isComplete() const;

    struct State;

private:
    friend class TweenManager;
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace glintmoor
