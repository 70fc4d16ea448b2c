#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

namespace glintmoor {
namespace {

Engine* gCurrent = nullptr;

// Enough steps to cover the longest frame at normal speed, so physics never falls behind game
// time (and the timers that run on it) unless the game runs faster than normal.
constexpr std::int64_t kMaxStepsPerFrame = Engine::kMaxDeltaTicks / Engine::kFixedStepTicks + 1;

// Past this a time scale is no longer a speed but a fault; the frame is cut to it rather than
// overflow the count.
constexpr double kMaxScaledTicks = 1e15;

}  // namespace

Engine::Engine() {
    assert(gCurrent == nullptr && "only one engine may exist at a time");
    gCurrent = this;
}

Engine::~Engine() {
    routines_.clear();
    timers_.cancelAll();
    destroyScene(scenes_.activeScene());
    destroyScene(scenes_.persistentScene());
    flushDestroyed();
    // Last created, first gone: a service may lean on one made before it.
    while (!services_.empty()) {
        services_.pop_back();
    }
    for (auto& phase : hooks_) {
        phase.clear();
    }
    hookEntries_.clear();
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
//      the contact and trigger callbacks. Game time and the step's due time are whole tick
//      counts (Ticks.h), so a step falls due exactly when a step's worth of frames has passed;
//      what is left over is the share of a step drawing blends bodies by (fixedStepFraction);
//   5. lateUpdate;
//   6. destruction of everything destroyed during the frame;
//   7. a scene load requested during the frame;
//   8. rendering (Hook::Render): [AdDelivery 10] catches up with the ad SDK's delivery thread, so
//      no notification is left half told when the frame is drawn;
//   9. once the frame's work is done (Hook::FrameEnd): [SavedGame 10] the saved game commits the
//      frame's writes, all in one transaction (one sync, not one a setter), and retries what the
//      disk refused earlier.
void Engine::tick(float realDelta) {
    tickFor(Ticks::fromSeconds(realDelta));
}

void Engine::tickFor(std::int64_t realTicks) {
    inFrame_ = true;
    ++frameCount_;
    realTicks = std::max<std::int64_t>(0, realTicks);
    realTicks_ += realTicks;
    double scaled =
        static_cast<double>(std::min(realTicks, kMaxDeltaTicks)) * static_cast<double>(timeScale_) +
        scaledRemainder_;
    scaled = std::min(scaled, kMaxScaledTicks);
    const auto gameTicks = static_cast<std::int64_t>(std::floor(scaled));
    scaledRemainder_ = scaled - static_cast<double>(gameTicks);
    timeTicks_ += gameTicks;
    unscaledDeltaTime_ = static_cast<float>(Ticks::toSeconds(realTicks));
    deltaTime_ = static_cast<float>(Ticks::toSeconds(gameTicks));

    runHooks(Hook::Input, unscaledDeltaTime_);

    MainThreadDispatcher::instance().runPending();
    timers_.step(deltaTime_, unscaledDeltaTime_);
    routines_.step(deltaTime_, unscaledDeltaTime_, frameCount_);

    runStarts();
    runPass(FrameHook::Update, &Component::update);
    runHooks(Hook::Update, deltaTime_);

    fixedAccumulatorTicks_ += gameTicks;
    std::int64_t steps = 0;
    while (fixedAccumulatorTicks_ >= kFixedStepTicks && steps < kMaxStepsPerFrame) {
        inFixedStep_ = true;
        runPass(FrameHook::FixedUpdate, &Component::fixedUpdate);
        runHooks(Hook::PhysicsStep, kFixedDeltaTime);
        inFixedStep_ = false;
        fixedAccumulatorTicks_ -= kFixedStepTicks;
        ++fixedStepCount_;
        ++steps;
    }
    if (fixedAccumulatorTicks_ >= kFixedStepTicks) {
        // Only a faster than normal game gets here: drop the backlog rather than let it grow.
        fixedAccumulatorTicks_ = 0;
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
    const std::int64_t ticks = Ticks::fromSeconds(realDelta);
    for (int i = 0; i < frames; ++i) {
        tickFor(ticks);
    }
}

std::size_t Engine::addHook(HookPlace place, HookFunction function) {
    auto phase = static_cast<std::size_t>(place.phase);
    assert(phase < kHookPhases && "a hook outside the frame's phases");
    // After every hook of the same place, so hooks sharing one keep the order they were added in.
    std::size_t listenerId = hooks_[phase].addRanked(place.order, std::move(function));
    std::size_t id = nextHookId_++;
    hookEntries_.push_back({id, place.phase, listenerId, place.name});
    return id;
}

void Engine::removeHook(std::size_t id) {
    auto it = std::find_if(hookEntries_.begin(), hookEntries_.end(),
                           [id](const HookEntry& e) { return e.id == id; });
    if (it != hookEntries_.end()) {
        hooks_[static_cast<std::size_t>(it->phase)].remove(it->listenerId);
        hookEntries_.erase(it);
    }
}

std::vector<std::string> Engine::hookNames(Hook phase) const {
    std::vector<std::string> names;
    for (std::size_t listenerId : hooks_[static_cast<std::size_t>(phase)].ids()) {
        auto it = std::find_if(hookEntries_.begin(), hookEntries_.end(), [&](const HookEntry& e) {
            return e.phase == phase && e.listenerId == listenerId;
        });
        names.emplace_back(it->name);
    }
    return names;
}

void Engine::runHooks(Hook hook, float delta) {
    // A hook added during the phase waits for the next one, and a hook removed by an earlier one
    // (its service gone) is not called.
    hooks_[static_cast<std::size_t>(hook)].notify(delta);
}

std::size_t Engine::frameListSize(FrameHook hook) const {
    return frameLists_[static_cast<std::size_t>(hook)].size();
}

void Engine::setTimeScale(float scale) {
    if (!(scale >= 0.0f) || std::isinf(scale)) {
        Log::error("time scale must be a finite number from 0, not " + std::to_string(scale) +
                   "; keeping " + std::to_string(timeScale_));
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

std::size_t Engine::newKindIndex() {
    static std::size_t next = 0;
    return next++;
}

void Engine::prepareKindList(std::size_t index, KindTest test) {
    if (index >= kindLists_.size()) {
        kindLists_.resize(index + 1);
    }
    if (kindLists_[index].test == nullptr) {
        // Asked for the first time: the components so far, in creation order.
        kindLists_[index].test = test;
        std::vector<Component*>& members = kindLists_[index].members;
        for (Component* c : components_) {
            if (c != nullptr && test(*c)) {
                c->kindSlots_.emplace_back(index, members.size());
                members.push_back(c);
            }
        }
    }
}

void Engine::addToKindLists(Component& component) {
    for (std::size_t k = 0; k < kindLists_.size(); ++k) {
        KindList& list = kindLists_[k];
        if (list.test != nullptr && list.test(component)) {
            component.kindSlots_.emplace_back(k, list.members.size());
            list.members.push_back(&component);
        }
    }
}

void Engine::registerComponent(Component& component) {
    component.engineIndex_ = components_.size();
    components_.push_back(&component);
    addToKindLists(component);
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
        for (const auto& [kind, index] : component.kindSlots_) {
            std::vector<Component*>& list = kindLists_[kind].members;
            if (index < list.size() && list[index] == &component) {
                list[index] = nullptr;
            }
        }
        component.kindSlots_.clear();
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
    for (std::size_t k = 0; k < kindLists_.size(); ++k) {
        std::vector<Component*>& list = kindLists_[k].members;
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (auto& [kind, index] : list[i]->kindSlots_) {
                if (kind == k) {
                    index = i;
                }
            }
        }
    }
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        objects_[i]->engineIndex_ = i;
    }
}

}  // namespace glintmoor
