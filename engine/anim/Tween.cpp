/*
 * Builds tweens as pairs of closures and hands them to the TweenManager, which drives them. In
 * each pair, begin records the start value and apply writes the value for an eased progress; the
 * two share the start through a shared_ptr. The returned handle points at the same state the
 * manager steps, so setters chained onto it reach the queued tween.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace glintmoor {
namespace {

Tween make(Object& owner, float duration, std::function<void()> begin,
           std::function<void(float)> apply) {
    assert(duration >= 0.0f && "a tween's duration must not be negative");
    auto state = std::make_shared<Tween::State>();
    state->owner = &owner;
    // Where asserts are compiled out a negative duration becomes 0, and a 0 duration finishes in
    // the tween's first step after any delay.
    state->duration = std::max(0.0f, duration);
    state->begin = std::move(begin);
    state->apply = std::move(apply);
    return Engine::current().service<TweenManager>().add(std::move(state));
}

glm::vec3 randomDirection(bool planar) {
    if (planar) {
        float angle = glm::radians(Random::range(0.0f, 360.0f));
        return {std::cos(angle), std::sin(angle), 0.0f};
    }
    // A uniform height plus a uniform angle spreads the directions evenly over the sphere; the max
    // below keeps rounding from putting a negative under the root.
    float z = Random::range(-1.0f, 1.0f);
    float angle = glm::radians(Random::range(0.0f, 360.0f));
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Turns `v` by up to `randomness` degrees either way, in the plane or about a random axis
// across it.
glm::vec3 turn(const glm::vec3& v, float randomness, bool planar) {
    float angle = glm::radians(Random::range(-randomness, randomness));
    glm::vec3 axis(0.0f, 0.0f, 1.0f);
    if (!planar) {
        // The cross product is perpendicular to v, so v turns by the whole angle. It shrinks to
        // nothing when the random direction lies along v and could not be normalized; the y axis
        // is tried next, and x serves when v itself lies along y.
        axis = glm::cross(v, randomDirection(false));
        if (glm::length(axis) < 1e-4f) {
            axis = glm::cross(v, glm::vec3(0.0f, 1.0f, 0.0f));
            if (glm::length(axis) < 1e-4f) {
                axis = glm::vec3(1.0f, 0.0f, 0.0f);
            }
        }
        axis = glm::normalize(axis);
    }
    return glm::angleAxis(angle, axis) * v;
}

// The offsets a shake passes through, from 0 back to 0: each jolt heads roughly back the way
// the last one came, so the shake rattles about the start instead of wandering off.
std::vector<glm::vec3> shakeOffsets(float duration, const glm::vec3& strength, int vibrato,
                                    float randomness, bool fadeOut) {
    // Without z reach the directions stay in the x-y plane, or part of each jolt would be lost on
    // z.
    bool planar = strength.z == 0.0f;
    // At vibrato 10 for 0.5 s this gives 5 segments and 6 points, of which the first and last stay
    // 0. The minimum of 2 leaves at least one jolt.
    int segments =
        std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    std::vector<glm::vec3> points(static_cast<std::size_t>(segments) + 1, glm::vec3(0.0f));
    glm::vec3 dir = randomDirection(planar);
    for (int i = 1; i < segments; ++i) {
        if (i > 1) {
            dir = turn(-dir, randomness, planar);
        }
        // With 5 segments the fading reach runs 0.8, 0.6, 0.4, 0.2.
        float reach =
            fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
        points[static_cast<std::size_t>(i)] = dir * strength * reach;
    }
    return points;
}

}  // namespace

Tween Tween::to(Component& owner, std::function<float()> getter, std::function<void(float)> setter,
                float target, float duration) {
    auto start = std::make_shared<float>(0.0f);
    return make(
        owner, duration, [start, getter = std::move(getter)] { *start = getter(); },
        [start, target, setter = std::move(setter)](float p) {
            // Progress past 1 overshoots: going from 2 to 10, p = 1.1 writes 10.8.
            setter(*start + (target - *start) * p);
        });
}

Tween Tween::move(Transform& target, const glm::vec3& position, float duration) {
    auto start = std::make_shared<glm::vec3>(0.0f);
    // The raw pointer relies on the owner being the transform's object, which the manager checks
    // before it runs the closures.
    Transform* t = &target;
    return make(
        target.gameObject(), duration, [start, t] { *start = t->position(); },
        [start, t, position](float p) { t->setPosition(*start + (position - *start) * p); });
}

Tween Tween::moveLocal(Transform& target, const glm::vec3& localPosition, float duration) {
    auto start = std::make_shared<glm::vec3>(0.0f);
    Transform* t = &target;
    return make(
        target.gameObject(), duration, [start, t] { *start = t->localPosition(); },
        [start, t, localPosition](float p) {
            t->setLocalPosition(*start + (localPosition - *start) * p);
        });
}

Tween Tween::scale(Transform& target, float uniformScale, float duration) {
    auto start = std::make_shared<glm::vec3>(1.0f);
    Transform* t = &target;
    glm::vec3 end(uniformScale);
    return make(
        target.gameObject(), duration, [start, t] { *start = t->localScale(); },
        [start, t, end](float p) { t->setLocalScale(*start + (end - *start) * p); });
}

Tween Tween::shakePosition(Transform& target, float duration, const glm::vec3& strength,
                           int vibrato, float randomness, bool snapping, bool fadeOut) {
    assert(vibrato >= 0 && "a shake's vibrato must not be negative");
    struct Path {
        glm::vec3 start{0.0f};
        std::vector<glm::vec3> offsets;
    };
    auto path = std::make_shared<Path>();
    Transform* t = &target;
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    return make(
        target.gameObject(), duration,
        [=] {
            path->start = t->localPosition();
            path->offsets = shakeOffsets(duration, strength, vibrato, randomness, fadeOut);
        },
        [=](float p) {
            // Puts back the exact start, and also covers eases that pass 1, where there is no
            // further point to blend towards.
            if (p >= 1.0f) {
                t->setLocalPosition(path->start);
                return;
            }
            // With 6 points, p = 0.5 gives x = 2.5, halfway between offsets 2 and 3. Eases that
            // dip below 0 are held at the first point.
            float x = std::max(0.0f, p) * static_cast<float>(path->offsets.size() - 1);
            auto i = static_cast<std::size_t>(x);
            glm::vec3 offset =
                glm::mix(path->offsets[i], path->offsets[i + 1], x - static_cast<float>(i));
            glm::vec3 position = path->start + offset;
            t->setLocalPosition(snapping ? glm::round(position) : position);
        });
}

Tween Tween::shakePosition(Transform& target, float duration, float strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
    return shakePosition(target, duration, glm::vec3(strength, strength, 0.0f), vibrato, randomness,
                         snapping, fadeOut);
}

Tween& Tween::setEase(Ease ease) {
    if (state_ && !state_->done) {
        state_->ease = ease;
    }
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    assert(seconds >= 0.0f && "a tween's delay must not be negative");
    if (state_ && !state_->started && !state_->done) {
        state_->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::setUpdate(bool unscaled) {
    if (state_ && !state_->done) {
        state_->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (state_ && !state_->done) {
        state_->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::kill(bool complete) {
    if (state_) {
        // finish ignores a tween that is already done, so a second kill cannot run the completion
        // again.
        TweenManager::finish(*state_, complete);
    }
}

bool Tween::isActive() const {
    // The owner is checked here too, because done is set only at the manager's next step after the
    // owner goes.
    return state_ && !state_->done && state_->ownerAlive();
}

bool Tween::isComplete() const {
    // Already true while the completion callback runs, as finish sets it first.
    return state_ && state_->completed;
}

}  // namespace glintmoor
