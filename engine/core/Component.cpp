/*
 * Forwards a component's calls to its game object or to the current engine, which holds the timers
 * and routines and is handed this component with each request. Those calls therefore need a living
 * Engine.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace glintmoor {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // Makes the next Engine::runStarts rescan its whole waiting list, so a component enabled late
    // still gets start().
    Engine::noteActivationChange();
    // Before awake() no hook runs here; Engine::activateComponent calls onEnable() afterwards if
    // enabled_ still holds. Testing awoken_ first also keeps a null gameObject_ from being
    // dereferenced.
    if (!awoken_ || isDestroying() || !gameObject_->activeInHierarchy()) {
        return;
    }
    if (enabled_) {
        onEnable();
    } else {
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

Timer Component::attachTimer(float duration, std::function<void()> onComplete,
                             std::function<void(float)> onUpdate, bool isLooped, bool useRealTime) {
    return Engine::current().timers().registerTimer(
        duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime, this);
}

void Component::startRoutine(const std::string& name, Routine routine) {
    Engine& e = Engine::current();
    e.routines().start(*this, name, std::move(routine), e.frameCount());
}

void Component::stopRoutine(const std::string& name) {
    Engine::current().routines().stop(*this, name);
}

void Component::stopAllRoutines() {
    Engine::current().routines().stopAll(*this);
}

bool Component::isRoutineRunning(const std::string& name) const {
    return Engine::current().routines().isRunning(*this, name);
}

}  // namespace glintmoor
