#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

namespace glintmoor {
namespace {

Engine* gCurrent = nullptr;

// Enough steps to cover the longest frame at normal speed, so physics never falls behind game
// time (and the timers that run on it) unless the game runs faster than normal.
constexpr int kMaxStepsPerFrame =
    static_cast<int>(Engine::kMaxDeltaTime / Engine::kFixedDeltaTime) + 1;

}  // namespace

Engine::Engine() {
    assert(gCurrent == nullptr && "only one engine may exist at a time");
    gCurrent = this;
}

Engine::~Engine() {
    stopping_ = true;
    routines_.clear();
    timers_.cancelAll();
    destroyScene(scenes_.activeScene());
    destroyScene(scenes_.persistentScene());
    flushDestroyed();
    // Last created, first gone: a service may lean on one made before it.
    while (!services_.empty()) {
        services_.pop_back();
    }
    hooks_.clear();
    MainThreadDispatcher::instance().clear();
    gCurrent = nullptr;
}

Engine& Engine::current() {
    assert(gCurrent != nullptr && "no engine is running");
    return *gCurrent;
}

Engine* Engine::currentOrNull() {
    return gCurrent;
}

// The frame, in this order. Within a phase the engine's systems run in the order of the places
// they register at (named in brackets with their order), whichever of them was created first;
// components run in creation order, each pass only over the components whose class overrides
// that hook.
//   1. input (Hook::Input): [InputRouter 10] routes the touches first, so that everything after
//      sees this frame's fingers; then [WebClient 20] hands over the finished web requests;
//   2. actions posted to the main thread, due timers, routines whose wait is over;
//   3. start hooks of new components, update, then Hook::Update:
//      [AdMediation 10] makes the ad SDK's decisions (their effects arrive through the main thread
//      next frame); [Animators 20] pose their objects and fire animation events; [Tweens 30] step
//      after them, so a tween shows over an animated pose and one started by an animation event
//      moves in the same frame; [Audio 40] counts this frame's time on every voice, those just
//      started by tweens and events included; [Particles 50] simulate from the emitters' final
//      places for the frame; [MeshSlicer 60] reveals the parts of the cuts asked for last frame,
//      just before they enter the physics step;
//   4. physics steps at a fixed 0.02 s of game time (none while the time scale is 0), each a
//      fixedUpdate pass followed by Hook::PhysicsStep: [Physics 10] steps the world and delivers
//      the contact and trigger callbacks;
//   5. lateUpdate;
//   6. destruction of everything destroyed during the frame;
//   7. a scene load requested during the frame;
//   8. rendering (Hook::Render): [AdDelivery 10] catches up with the ad SDK's delivery thread, so
//      no notification is left half told when the frame is drawn;
//   9. once the frame's work is done (Hook::FrameEnd): [SavedGame 10] the saved game commits the
//      frame's writes, all in one transaction (one sync, not one a setter), and retries what the
//      disk refused earlier.
void Engine::tick(float realDelta) {
    inFrame_ = true;
    ++frameCount_;
    unscaledDeltaTime_ = std::max(0.0f, realDelta);
    realtime_ += unscaledDeltaTime_;
    deltaTime_ = std::min(unscaledDeltaTime_, kMaxDeltaTime) * timeScale_;
    time_ += deltaTime_;

    runHooks(Hook::Input, unscaledDeltaTime_);

    MainThreadDispatcher::instance().runPending();
    timers_.step(deltaTime_, unscaledDeltaTime_);
    routines_.step(deltaTime_, unscaledDeltaTime_, frameCount_);

    runStarts();
    runPass(FrameHook::Update, &Component::update);
    runHooks(Hook::Update, deltaTime_);

    fixedAccumulator_ += deltaTime_;
    // Accumulated error must not add a phantom step, so compare with a small tolerance.
    auto stepDue = [this] { return fixedAccumulator_ >= kFixedDeltaTime - 1e-5f; };
    int steps = 0;
    while (stepDue() && steps < kMaxStepsPerFrame) {
        inFixedStep_ = true;
        runPass(FrameHook::FixedUpdate, &Component::fixedUpdate);
        runHooks(Hook::PhysicsStep, kFixedDeltaTime);
        inFixedStep_ = false;
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    if (stepDue()) {
        // Only a faster than normal game gets here: drop the backlog rather than let it grow.
        fixedAccumulator_ = 0.0f;
    }

    runPass(FrameHook::LateUpdate, &Component::lateUpdate);

    flushDestroyed();
    if (scenes_.hasPendingLoad()) {
        scenes_.performPendingLoad();
    }
    compact();

    runHooks(Hook::Render, unscaledDeltaTime_);
    inFrame_ = false;
    runHooks(Hook::FrameEnd, unscaledDeltaTime_);
}

void Engine::runPass(FrameHook hook, void (Component::*function)()) {
    const std::vector<Component*>& list = frameLists_[static_cast<std::size_t>(hook)];
    // Components added during the pass wait for the next one; the list may grow meanwhile, so
    // index it rather than hold iterators.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c != nullptr && c->started_ && !c->isDestroying() && c->isActiveAndEnabled()) {
            (c->*function)();
        }
    }
}

void Engine::runFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) {
        tick(realDelta);
    }
}

std::size_t Engine::addHook(HookPlace place, HookFunction function) {
    std::size_t id = nextHookId_++;
    // After every hook of the same place, so hooks sharing one keep the order they were added in.
    auto before = [](const HookPlace& p, const HookEntry& e) {
        return p.phase != e.place.phase ? p.phase < e.place.phase : p.order < e.place.order;
    };
    auto at = std::upper_bound(hooks_.begin(), hooks_.end(), place, before);
    hooks_.insert(at, {id, place, std::move(function)});
    return id;
}

void Engine::removeHook(std::size_t id) {
    std::erase_if(hooks_, [id](const HookEntry& e) { return e.id == id; });
}

std::vector<std::string> Engine::hookNames(Hook phase) const {
    std::vector<std::string> names;
    for (const auto& e : hooks_) {
        if (e.place.phase == phase) {
            names.emplace_back(e.place.name);
        }
    }
    return names;
}

void Engine::runHooks(Hook hook, float delta) {
    // The ids first: a hook added during the phase waits for the next one, and a hook removed
    // by an earlier one (its service gone) is not called. Each call runs on a copy, so a hook
    // may remove itself.
    std::vector<std::size_t> ids;
    for (const auto& e : hooks_) {
        if (e.place.phase == hook) {
            ids.push_back(e.id);
        }
    }
    for (std::size_t id : ids) {
        auto it = std::find_if(hooks_.begin(), hooks_.end(),
                               [id](const HookEntry& e) { return e.id == id; });
        if (it != hooks_.end()) {
            HookFunction function = it->function;
            function(delta);
        }
    }
}

std::size_t Engine::frameListSize(FrameHook hook) const {
    return frameLists_[static_cast<std::size_t>(hook)].size();
}

void Engine::setTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        Log::error("time scale must not be negative; keeping " + std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
}

std::size_t Engine::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const auto& o) { return o != nullptr; }));
}

Engine::ConstructionScope::ConstructionScope() {
    ++Engine::current().constructionDepth_;
}

Engine::ConstructionScope::~ConstructionScope() {
    Engine& e = Engine::current();
    if (--e.constructionDepth_ > 0) {
        return;
    }
    // Take the queue before waking anything: a creation hook that builds an object in a scope of
    // its own must see that object woken before it returns, not wake the rest of this queue.
    while (!e.pendingAwake_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(e.pendingAwake_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (c != nullptr && !c->isDestroying()) {
                e.activateComponent(*c);
            }
        }
    }
}

GameObject* Engine::createObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->engineIndex_ = objects_.size();
    raw->scene_ = &scenes_.activeScene();
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        raw->transform().setParent(parent, false);
    }
    return raw;
}

void Engine::registerComponent(Component& component) {
    component.engineIndex_ = components_.size();
    components_.push_back(&component);
    for (std::size_t h = 0; h < kFrameHookCount; ++h) {
        if ((component.frameHooks_ & frameHookBit(static_cast<FrameHook>(h))) != 0) {
            component.frameIndex_[h] = frameLists_[h].size();
            frameLists_[h].push_back(&component);
        }
    }
    pendingStart_.emplace_back(&component);
    if (constructionDepth_ > 0) {
        pendingAwake_.emplace_back(&component);
    } else {
        activateComponent(component);
    }
}

void Engine::activateComponent(Component& component) {
    if (component.awoken_ || !component.gameObject().activeInHierarchy()) {
        return;
    }
    if (constructionDepth_ > 0) {
        // Activated while content is still being built: it wakes with the rest, siblings present.
        pendingAwake_.emplace_back(&component);
        return;
    }
    component.awoken_ = true;
    activationChanged_ = true;
    component.awake();
    if (component.enabled_ && !component.isDestroying() &&
        component.gameObject().activeInHierarchy()) {
        component.onEnable();
    }
}

void Engine::noteActivationChange() {
    if (Engine* engine = currentOrNull()) {
        engine->activationChanged_ = true;
    }
}

void Engine::runStarts() {
    // Components of inactive objects (closed dialogs, hidden parts) wait here for as long as the
    // level lasts; they are looked at again only once something has switched on.
    const std::size_t from =
        activationChanged_ ? 0 : std::min(startsScanned_, pendingStart_.size());
    activationChanged_ = false;
    if (from == pendingStart_.size()) {
        return;
    }
    const auto first = pendingStart_.begin() + static_cast<std::ptrdiff_t>(from);
    std::vector<Ref<Component>> pending(first, pendingStart_.end());
    pendingStart_.erase(first, pendingStart_.end());
    std::vector<Ref<Component>> waiting;
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (c == nullptr || c->isDestroying() || c->started_) {
            continue;
        }
        if (c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->start();
        } else {
            waiting.push_back(ref);
        }
    }
    // Components created by start hooks were queued meanwhile, after the ones that still wait;
    // they start next frame.
    const auto queued = pendingStart_.begin() + static_cast<std::ptrdiff_t>(from);
    std::vector<Ref<Component>> created(queued, pendingStart_.end());
    pendingStart_.erase(queued, pendingStart_.end());
    pendingStart_.insert(pendingStart_.end(), waiting.begin(), waiting.end());
    startsScanned_ = pendingStart_.size();
    pendingStart_.insert(pendingStart_.end(), created.begin(), created.end());
}

void Engine::requestDestroy(Object& object) {
    if (object.destroying_) {
        return;
    }
    object.destroying_ = true;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        // Mark the whole subtree now so iteration skips it for the rest of the frame.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroying_ = true;
            for (auto& c : g->components_) {
                c->destroying_ = true;
            }
            for (Transform* child : g->transform().children()) {
                stack.push_back(&child->gameObject());
            }
        }
    }
    pendingDestroy_.emplace_back(&object);
}

void Engine::destroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        teardownObject(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        teardownComponent(*c, true);
    }
}

void Engine::flushDestroyed() {
    // Destroy hooks may destroy more; keep going until the queue stays empty.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroy_);
        for (auto& ref : batch) {
            if (Object* o = ref.get()) {
                destroyNow(*o);
            }
        }
    }
}

void Engine::teardownComponent(Component& component, bool removeFromOwner) {
    component.destroying_ = true;
    // Its object's teardown may already have run its hooks; then only the removal is left.
    if (!component.tornDown_) {
        component.tornDown_ = true;
        if (component.awoken_) {
            if (component.enabled_ && component.gameObject().activeInHierarchy()) {
                component.onDisable();
            }
            component.onDestroy();
        }
        routines_.stopAll(component);
        if (component.engineIndex_ < components_.size() &&
            components_[component.engineIndex_] == &component) {
            components_[component.engineIndex_] = nullptr;
            needsCompaction_ = true;
        }
        for (std::size_t h = 0; h < kFrameHookCount; ++h) {
            std::vector<Component*>& list = frameLists_[h];
            const std::size_t index = component.frameIndex_[h];
            if (index < list.size() && list[index] == &component) {
                list[index] = nullptr;
            }
        }
    }
    if (removeFromOwner) {
        auto& list = component.gameObject().components_;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& p) { return p.get() == &component; });
        if (it != list.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
        }
    }
}

void Engine::teardownObject(GameObject& root) {
    // Hooks must see an intact hierarchy, and they may add components to the dying objects,
    // create children under them or destroy parts of them at once: sweep the subtree again until
    // a pass finds nothing new to tear down, so nothing outlives its object or parent.
    std::vector<GameObject*> subtree;
    for (bool found = true; found;) {
        found = false;
        subtree.clear();
        std::vector<GameObject*> stack{&root};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            subtree.push_back(g);
            g->destroying_ = true;
            const auto& children = g->transform().children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(&(*it)->gameObject());
            }
        }
        for (GameObject* g : subtree) {
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component& c = *g->components_[i];
                if (!c.tornDown_) {
                    found = true;
                    teardownComponent(c, false);
                }
            }
        }
    }
    root.transform().setParent(nullptr, true);
    // Children first, so no transform outlives its parent's list.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        std::size_t index = g->engineIndex_;
        if (index < objects_.size() && objects_[index].get() == g) {
            std::unique_ptr<GameObject> doomed = std::move(objects_[index]);
            needsCompaction_ = true;
            doomed->transform_.children_.clear();
            doomed->transform_.parent_ = nullptr;
        }
    }
}

void Engine::destroyScene(Scene& scene) {
    std::vector<GameObject*> roots = scene.rootObjects();
    for (GameObject* g : roots) {
        teardownObject(*g);
    }
}

void Engine::compact() {
    if (!needsCompaction_) {
        return;
    }
    needsCompaction_ = false;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->engineIndex_ = i;
    }
    for (std::size_t h = 0; h < kFrameHookCount; ++h) {
        std::vector<Component*>& list = frameLists_[h];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]->frameIndex_[h] = i;
        }
    }
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        objects_[i]->engineIndex_ = i;
    }
}

}  // namespace glintmoor
