#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace glintmoor {

// Steps every tween of the engine once a frame, after the components' updates, in the order
// they were made.
class TweenManager : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace hookPlace{Engine::Hook::Update, 30, "Tweens"};
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween add(std::shared_ptr<Tween::State> state);
    std::size_t activeCount() const { return tweens_.size(); }

    // Ends a tween; the manager forgets it at its next step.
    static void finish(Tween::State& state, bool complete);

private:
    void step(float scaledDelta);
    static void advance(Tween::State& state, float delta);

    std::vector<std::shared_ptr<Tween::State>> tweens_;
    std::size_t hook_ = 0;
};

struct Tween::State {
    Ref<Object> owner;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool started = false;
    bool done = false;
    bool completed = false;
    // Reads the start value; called once, when the delay is over.
    std::function<void()> begin;
    // Writes the value at an eased progress (0 = start, 1 = target; Back eases go beyond).
    std::function<void(float)> apply;
    std::function<void()> onComplete;

    bool ownerAlive() const { return owner && !owner->isDestroying(); }
};

}  // namespace glintmoor
