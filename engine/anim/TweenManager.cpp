#include "engine/anim/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace glintmoor {
namespace {

// Frame times summed in floats fall a hair short: sixty steps of 1/60 s must make one second.
constexpr float kTweenEpsilon = 1e-5f;

void release(Tween::State& state) {
    state.begin = nullptr;
    state.apply = nullptr;
    state.onComplete = nullptr;
}

}  // namespace

TweenManager::TweenManager() {
    hook_ = Engine::current().addHook(hookPlace, [this](float delta) { step(delta); });
}

TweenManager::~TweenManager() {
    for (auto& state : tweens_) {
        state->done = true;
        release(*state);
    }
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeHook(hook_);
    }
}

Tween TweenManager::add(std::shared_ptr<Tween::State> state) {
    tweens_.push_back(state);
    return Tween(std::move(state));
}

void TweenManager::finish(Tween::State& state, bool complete) {
    if (state.done) {
        return;
    }
    state.done = true;
    if (!complete || !state.ownerAlive()) {
        release(state);
        return;
    }
    if (!state.started) {
        state.started = true;
        state.begin();
    }
    // The exact target, whatever the ease makes of the last frame.
    state.apply(1.0f);
    state.completed = true;
    auto callback = std::move(state.onComplete);
    release(state);
    if (callback) {
        callback();
    }
}

void TweenManager::advance(Tween::State& state, float delta) {
    if (state.done) {
        return;
    }
    if (!state.ownerAlive()) {
        state.done = true;
        release(state);
        return;
    }
    if (!state.started) {
        if (state.delay > 0.0f) {
            state.delay -= delta;
            if (state.delay > kTweenEpsilon) {
                return;
            }
            // What is left of the frame after the delay already counts towards the tween.
            delta = std::max(0.0f, -state.delay);
            state.delay = 0.0f;
        }
        state.started = true;
        state.begin();
    }
    state.elapsed += delta;
    if (state.elapsed >= state.duration - kTweenEpsilon) {
        finish(state, true);
        return;
    }
    state.apply(applyEase(state.ease, state.elapsed / state.duration));
}

void TweenManager::step(float scaledDelta) {
    float real = Engine::current().unscaledDeltaTime();
    // Tweens made by completions start stepping next frame; killed ones are swept after.
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween::State> state = tweens_[i];
        advance(*state, state->unscaled ? real : scaledDelta);
    }
    std::erase_if(tweens_, [](const auto& s) { return s->done; });
}

}  // namespace glintmoor
