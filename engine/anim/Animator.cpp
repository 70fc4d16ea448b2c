/*
 * Runs a state machine over a controller's states and poses objects from the clip of the current
 * state. Queries and commands first go through ensureLoaded, which binds the controller named by
 * the path and starts playback, triggers and curve targets afresh when that path changes. Once a
 * frame advance takes at most one transition, moves the clocks, applies the pose and then fires
 * the events the clock has passed. Transitions and play both change state through enter, whose
 * serial tells fireEvents that a handler has switched state in the middle of its loop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/ForEachSnapshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace glintmoor {
namespace {

// Frame times summed in floats fall a hair short of the authored times; an event or exit time
// within this of the frame's time counts as reached.
constexpr float kTimeEpsilon = 1e-5f;

// currentStateName returns a reference, so the case without a controller needs a string that
// outlives the call.
const std::string kNoState;

}  // namespace

// Registers even without a controller, so an animator whose path is set later by code is still
// stepped. An empty path is not loaded here, because ensureLoaded would log it as an error.
void Animator::awake() {
    Engine::current().service<AnimatorSystem>().add(*this);
    if (!controller.empty()) {
        ensureLoaded();
    }
}

std::string Animator::describe() const {
    return "animator on \"" + gameObject().name() + "\" (" + controller.path + ")";
}

void Animator::ensureLoaded() const {
    // The path is the cache key and a failed attempt is remembered too, so a missing controller is
    // not looked for again on each call. Assigning another path makes the next call start from
    // that controller's default state.
    if (loadAttempted_ && loadedPath_ == controller.path) {
        return;
    }
    loadAttempted_ = true;
    loadedPath_ = controller.path;
    loaded_.reset();
    // State, clip and curve indices belong to the old controller and must go with it. The serial
    // returns to 0 here, which is why fireEvents compares loaded_ as well.
    playback_ = {};
    triggers_.clear();
    targets_.clear();
    if (controller.empty()) {
        Log::error("anim: the animator on \"" + gameObject().name() + "\" has no controller");
        return;
    }
    loaded_ = Engine::current().service<AnimatorSystem>().controller(controller.path);
    if (!loaded_) {
        return;
    }
    playback_.state = loaded_->defaultState();
    // Sized up front so that collect can index by clip and curve; the objects are looked up when a
    // curve is first sampled.
    targets_.resize(loaded_->clips().size());
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        targets_[i].resize(loaded_->clips()[i].curves.size());
    }
}

bool Animator::hasController() const {
    ensureLoaded();
    return loaded_ != nullptr;
}

void Animator::setTrigger(const std::string& name) {
    ensureLoaded();
    if (!loaded_) {
        return;
    }
    // A name that no transition waits for could never be used up, so it is reported instead of
    // stored.
    if (!loaded_->hasTrigger(name)) {
        Log::error("anim: " + describe() + ": no transition uses the trigger \"" + name + "\"");
        return;
    }
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) {
        triggers_.push_back(name);
    }
}

void Animator::resetTrigger(const std::string& name) {
    ensureLoaded();
    std::erase(triggers_, name);
}

void Animator::play(const std::string& stateName, float normalizedTime) {
    ensureLoaded();
    if (!loaded_) {
        return;
    }
    int state = loaded_->findState(stateName);
    if (state < 0) {
        Log::error("anim: " + describe() + ": no state \"" + stateName + "\"");
        return;
    }
    // Turns the fraction into seconds: 0.5 of a 2 s clip starts at 1 s. Negative fractions start
    // at 0, and so does a state without a clip, whose length is 0. The zero fade drops any running
    // cross-fade, pending triggers stay set, and the pose follows with the next advance.
    enter(state, std::max(0.0f, normalizedTime) * loaded_->stateLength(state), 0.0f);
}

const std::string& Animator::currentStateName() const {
    ensureLoaded();
    if (!loaded_) {
        return kNoState;
    }
    return loaded_->states()[static_cast<std::size_t>(playback_.state)].name;
}

bool Animator::isInState(const std::string& name) const {
    const std::string& current = currentStateName();
    // The empty name also stands for "no controller", so it never counts as a match.
    return !current.empty() && current == name;
}

float Animator::normalizedTime() const {
    ensureLoaded();
    if (!loaded_) {
        return 0.0f;
    }
    float length = loaded_->stateLength(playback_.state);
    // Not wrapped: 3 s into a looping 2 s clip gives 1.5. Zero length counts as finished, which
    // also avoids the division.
    return length > 0.0f ? playback_.time / length : 1.0f;
}

bool Animator::isInTransition() const {
    ensureLoaded();
    return playback_.fading >= 0;
}

std::optional<float> Animator::clipLength(const std::string& clipName) const {
    ensureLoaded();
    if (!loaded_) {
        return std::nullopt;
    }
    int clip = loaded_->findClip(clipName);
    if (clip < 0) {
        return std::nullopt;
    }
    return loaded_->clips()[static_cast<std::size_t>(clip)].length;
}

// The first match in the controller's order wins, so that order is the priority. Needs a loaded
// controller and changes nothing; advance uses up the trigger.
const AnimatorController::Transition* Animator::pickTransition() const {
    const int current = playback_.state;
    for (const auto& t : loaded_->transitions()) {
        if (t.from >= 0 && t.from != current) {
            continue;
        }
        // A negative from means any state. Such a transition restarts the state already playing
        // only with canTransitionToSelf; one that names its from state can lead back to it without
        // the flag.
        if (t.from < 0 && t.to == current && !t.canTransitionToSelf) {
            continue;
        }
        if (!t.trigger.empty() &&
            std::find(triggers_.begin(), triggers_.end(), t.trigger) == triggers_.end()) {
            continue;
        }
        // The exit time is a fraction of the length, compared with unwrapped time: 0.75 of a 2 s
        // clip is reached from 1.5 s on and stays reached in later loops. A state without length
        // counts as being at 1, so exit times up to 1 pass and larger ones never do.
        if (t.exitTime) {
            float length = loaded_->stateLength(current);
            bool reached = length > 0.0f ? playback_.time >= *t.exitTime * length - kTimeEpsilon
                                         : *t.exitTime <= 1.0f;
            if (!reached) {
                continue;
            }
        }
        return &t;
    }
    return nullptr;
}

// Cross-fades when fade is positive, otherwise cuts. Only one outgoing state is kept: entering C
// while A fades into B drops A and fades from B, whose clock carries on.
void Animator::enter(int state, float time, float fade) {
    if (fade > 0.0f && playback_.state >= 0) {
        playback_.fading = playback_.state;
        playback_.fadingTime = playback_.time;
        playback_.fadeElapsed = 0.0f;
        playback_.fadeDuration = fade;
    } else {
        playback_.fading = -1;
    }
    playback_.state = state;
    playback_.time = time;
    playback_.fresh = true;
    ++playback_.serial;
}

void Animator::advance(float delta) {
    ensureLoaded();
    float d = delta * std::max(0.0f, speed);
    // A frame without time (a paused game in Normal mode) changes nothing, not even a pending
    // trigger's transition.
    if (!loaded_ || !(d > 0.0f)) {
        return;
    }
    // Judged by the time before this step is added, so an exit time crossed now takes effect in
    // the next step, after the events up to it have fired.
    if (const auto* t = pickTransition()) {
        if (!t->trigger.empty()) {
            std::erase(triggers_, t->trigger);
        }
        enter(t->to, 0.0f, t->duration);
    }
    const auto& states = loaded_->states();
    float from = playback_.time;
    // The state's speed scales its clip time but not the fade: with d at 0.1 and a state speed of
    // 2, the clip moves 0.2 s and the fade 0.1 s.
    playback_.time += d * states[static_cast<std::size_t>(playback_.state)].speed;
    if (playback_.fading >= 0) {
        playback_.fadingTime += d * states[static_cast<std::size_t>(playback_.fading)].speed;
        playback_.fadeElapsed += d;
    }
    // Only the first step after an entry includes the start of its span; later steps leave it out
    // because the step before fired what lay there. Cleared before the handlers run, so that a
    // play call from one of them can set it again for its new state.
    bool inclusive = playback_.fresh;
    playback_.fresh = false;
    applyPose();
    if (playback_.fading >= 0 && playback_.fadeElapsed >= playback_.fadeDuration - kTimeEpsilon) {
        playback_.fading = -1;
    }
    // Pose first: a handler sees the object as it looks at the event's time.
    fireEvents(from, playback_.time, inclusive);
}

// Appends a sample for each curve whose object is found and writes nothing to the objects, so that
// applyPose can blend first.
void Animator::collect(int state, float time, std::vector<Sample>& out) {
    int clipIndex = loaded_->states()[static_cast<std::size_t>(state)].clip;
    if (clipIndex < 0) {
        return;
    }
    const AnimationClip& clip = loaded_->clips()[static_cast<std::size_t>(clipIndex)];
    float at = clip.clipTime(time);
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimationClip::Curve& curve = clip.curves[i];
        Target& target = targets_[static_cast<std::size_t>(clipIndex)][i];
        // A path that finds nothing is tried again at the next sampling, so a child added later is
        // picked up, while the error is logged once.
        if (!target.object) {
            Transform* found = curve.path.empty() ? &transform() : transform().find(curve.path);
            if (found == nullptr) {
                if (!target.warnedPath) {
                    target.warnedPath = true;
                    Log::error("anim: " + describe() + ": clip \"" + clip.name + "\" drives \"" +
                               curve.path + "\", which is not a child path");
                }
                continue;
            }
            target.object = &found->gameObject();
        }
        out.push_back({target.object.get(), curve.property, &target, curve.sample(at)});
    }
}

void Animator::applyPose() {
    std::vector<Sample> samples;
    collect(playback_.state, playback_.time, samples);
    if (playback_.fading >= 0) {
        // The weight of the incoming state: 0.1 s into a 0.4 s fade it is 0.25. enter starts a
        // fade only with a positive duration, so the divisor is not 0.
        float w = std::clamp(playback_.fadeElapsed / playback_.fadeDuration, 0.0f, 1.0f);
        std::vector<Sample> outgoing;
        collect(playback_.fading, playback_.fadingTime, outgoing);
        for (Sample& s : samples) {
            // Matched by object and property, since two clips may drive the same property from
            // different curves. A matched outgoing sample is nulled, or the loop below would add
            // it again and overwrite the blended value.
            auto old = std::find_if(outgoing.begin(), outgoing.end(), [&](const Sample& o) {
                return o.object == s.object && o.property == s.property;
            });
            if (old != outgoing.end()) {
                s.value = blend(old->value, s.value, w);
                old->object = nullptr;
            }
        }
        // What only the outgoing state drives holds its pose until the fade ends.
        for (const Sample& o : outgoing) {
            if (o.object != nullptr) {
                samples.push_back(o);
            }
        }
    }
    for (const Sample& s : samples) {
        if (s.object->isDestroying()) {
            continue;
        }
        if (!s.property->set(*s.object, s.value) && !s.target->warnedProperty) {
            s.target->warnedProperty = true;
            Log::error("anim: " + describe() + ": \"" + s.object->name() + "\" has nothing for " +
                       s.property->name);
        }
    }
}

// Works in unwrapped state time and looks at the current state alone, so a state that is fading
// out fires no events.
void Animator::fireEvents(float from, float to, bool inclusive) {
    int clipIndex = loaded_->states()[static_cast<std::size_t>(playback_.state)].clip;
    if (clipIndex < 0) {
        return;
    }
    // Copied: a handler may swap the controller out from under us.
    std::shared_ptr<const AnimatorController> keep = loaded_;
    const AnimationClip& clip = keep->clips()[static_cast<std::size_t>(clipIndex)];
    if (clip.events.empty()) {
        return;
    }
    const float length = clip.length;
    // A looping clip's events recur every pass; an event at the end of one pass and one at the
    // start of the next share a time and both fire, the end first.
    long firstPass = 0;
    long lastPass = 0;
    if (clip.loop) {
        // With a 1 s clip, a step from 2.9 to 3.1 tries passes 1 to 3 and fires an event at 0.95
        // as 2.95 and one at 0.05 as 3.05. Starting one pass early covers an event at a clip's
        // very end, which shares its time with the start of the next pass.
        firstPass = std::max(0L, static_cast<long>(std::floor(from / length)) - 1);
        lastPass = static_cast<long>(std::floor((to + kTimeEpsilon) / length));
    }
    const std::uint64_t serial = playback_.serial;
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationClip::Event& e : clip.events) {
            float at = static_cast<float>(pass) * length + e.time;
            // The tolerance is the same at both ends so that neighbouring spans meet: an event
            // fired just ahead of this step's end is left out at the next step's start.
            bool after = inclusive ? at >= from - kTimeEpsilon : at > from + kTimeEpsilon;
            if (!after || at > to + kTimeEpsilon) {
                continue;
            }
            forEachSnapshot(gameObject().components(),
                            [&e](Component& c) { c.onAnimationEvent(e.function); });
            // A handler that moved the machine on, or destroyed it, ends this state's events.
            if (playback_.serial != serial || isDestroying() || loaded_ != keep) {
                return;
            }
        }
    }
}

}  // namespace glintmoor
