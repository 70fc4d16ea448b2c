#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/FrameHook.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Timer.h"

namespace glintmoor {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A behaviour attached to a game object. The engine calls the hooks in the frame order written
// above Engine::tick; every hook is optional.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timers and routines belong to this component: they stop when it is destroyed.
    Timer attachTimer(float duration, std::function<void()> onComplete,
                      std::function<void(float)> onUpdate = nullptr, bool isLooped = false,
                      bool useRealTime = false);
    // Starts at once and runs until its first wait. Starting a routine under a name that is
    // running stops the old one first.
    void startRoutine(const std::string& name, Routine routine);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(const std::string& name) const;

    // Hooks. The creation hook runs as soon as the component exists on an active object (for
    // objects built from content, once all their siblings and fields are in place).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Before the first frame in which the component is active.
    virtual void start() {}
    virtual void update() {}
    // Once per physics step, before the step.
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}

    // Contacts and trigger volumes, called after the physics step that found them.
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // An event authored at a time in an animation state of this object's Animator.
    virtual void onAnimationEvent(const std::string& /*function*/) {}

    // A press and release of the finger on this object's collider.
    virtual void onMouseDown() {}
    virtual void onMouseUp() {}

    // The per-frame hooks T overrides, as frameHookBit flags. A hook counts as overridden unless
    // the name T sees is plainly Component's own: one declared in T or a base between, or one the
    // check cannot see (private, overloaded), keeps the component in the list, so a mistake here
    // only costs a call, never skips one.
    template <class T>
    static constexpr std::uint8_t frameHooksOf() {
        static_assert(std::is_base_of_v<Component, T>);
        std::uint8_t hooks = 0;
        if (!inheritsUpdate<T>()) {
            hooks |= frameHookBit(FrameHook::Update);
        }
        if (!inheritsFixedUpdate<T>()) {
            hooks |= frameHookBit(FrameHook::FixedUpdate);
        }
        if (!inheritsLateUpdate<T>()) {
            hooks |= frameHookBit(FrameHook::LateUpdate);
        }
        return hooks;
    }

    // Makes a T that knows which per-frame hooks it overrides. Components made any other way are
    // called for all three.
    template <class T, class... Args>
    static std::unique_ptr<T> makeComponent(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        made->frameHooks_ = frameHooksOf<T>();
        return made;
    }

protected:
    Component();

private:
    friend class GameObject;
    friend class Engine;

    using OwnHookPointer = void (Component::*)();

    // True when the hook T names is Component's own: naming a hook that T or a base between
    // overrides gives a pointer to a member of that class, a different type.
    template <class T>
    static constexpr bool inheritsUpdate() {
        if constexpr (requires { &T::update; }) {
            return std::is_same_v<decltype(&T::update), OwnHookPointer>;
        }
        return false;
    }
    template <class T>
    static constexpr bool inheritsFixedUpdate() {
        if constexpr (requires { &T::fixedUpdate; }) {
            return std::is_same_v<decltype(&T::fixedUpdate), OwnHookPointer>;
        }
        return false;
    }
    template <class T>
    static constexpr bool inheritsLateUpdate() {
        if constexpr (requires { &T::lateUpdate; }) {
            return std::is_same_v<decltype(&T::lateUpdate), OwnHookPointer>;
        }
        return false;
    }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool tornDown_ = false;  // destroy hooks have run; only the memory is left to free
    std::size_t engineIndex_ = 0;
    std::uint8_t frameHooks_ = kAllFrameHooks;
    std::array<std::size_t, kFrameHookCount> frameIndex_{};
    // Where it stands in the engine's kind lists: (kind index, place in that list).
    std::vector<std::pair<std::size_t, std::size_t>> kindSlots_;
};

}  // namespace glintmoor
