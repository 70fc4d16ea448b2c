/*
 * Advances the live animators once per engine frame and hands out controllers from a cache keyed
 * by path. The constructor hooks step into the engine's frame, so an engine must already be
 * current. Each step drops dead references before advancing the rest.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/ForEachSnapshot.h"
#include "engine/core/Log.h"

namespace glintmoor {

AnimatorSystem::AnimatorSystem() {
    hook_ = Engine::current().addHook(hookPlace, [this](float delta) { step(delta); });
}

AnimatorSystem::~AnimatorSystem() {
    // The hook's callback captures this, so it has to go while an engine still exists.
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeHook(hook_);
    }
}

void AnimatorSystem::add(Animator& animator) {
    animators_.emplace_back(&animator);
}

std::shared_ptr<const AnimatorController> AnimatorSystem::controller(const std::string& path) {
    auto it = controllers_.find(path);
    if (it != controllers_.end()) {
        return it->second;
    }
    std::string error;
    auto loaded = AnimatorController::load(path, error);
    if (!loaded) {
        Log::error("anim: " + error);
    }
    // Null is cached too, so later requests for a broken path return without another load or log
    // line.
    controllers_.emplace(path, loaded);
    return loaded;
}

void AnimatorSystem::step(float scaledDelta) {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    Engine& engine = Engine::current();
    // Events may create animators (they wait for the next frame) or destroy them.
    forEachSnapshot(animators_, [&](Animator& a) {
        if (a.isActiveAndEnabled()) {
            a.advance(a.updateMode == Animator::UpdateMode::UnscaledTime
                          ? engine.unscaledDeltaTime()
                          : scaledDelta);
        }
    });
}

}  // namespace glintmoor
