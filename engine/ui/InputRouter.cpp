#include "engine/ui/InputRouter.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ForEachSnapshot.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchSurface.h"

namespace glintmoor {
namespace {

// Every live, active and enabled component of the object, as it had them before the first call.
template <class F>
void sendTo(GameObject* object, F&& hook) {
    if (object == nullptr || object->isDestroying()) {
        return;
    }
    forEachSnapshot(object->components(), [&hook](Component& c) {
        if (c.isActiveAndEnabled()) {
            hook(c);
        }
    });
}

}  // namespace

InputRouter::InputRouter() {
    hook_ = Engine::current().addHook(hookPlace, [this](float) { step(); });
}

InputRouter::~InputRouter() {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeHook(hook_);
    }
    // Input outlives engines; the next one starts with the finger up.
    Input::reset();
}

InputRouter& InputRouter::current() {
    return Engine::current().service<InputRouter>();
}

void InputRouter::add(TouchSurface& surface) {
    // Surfaces die with their scenes; a session of loads without a touch (the replays, an idle
    // player) must not keep every dead one.
    std::erase_if(surfaces_, [](const Ref<TouchSurface>& s) { return !s; });
    surfaces_.emplace_back(&surface);
}

TouchSurface* InputRouter::topmostSurface() {
    std::erase_if(surfaces_, [](const Ref<TouchSurface>& s) { return !s; });
    TouchSurface* best = nullptr;
    int bestOrder = 0;
    // Registration order is creation order, so the later of two equal surfaces wins.
    for (const Ref<TouchSurface>& ref : surfaces_) {
        TouchSurface* s = ref.get();
        if (s->isDestroying() || !s->isActiveAndEnabled()) {
            continue;
        }
        int order = Canvas::sortingOrderOf(*s);
        if (best == nullptr || order >= bestOrder) {
            best = s;
            bestOrder = order;
        }
    }
    return best;
}

void InputRouter::step() {
    Input::setBackKeyPressed(Input::takeQueuedBackKey());
    for (const Input::PointerEvent& e : Input::takePointerEvents()) {
        switch (e.kind) {
            case Input::PointerEvent::Kind::Down:
                pointerDown(e.position);
                break;
            case Input::PointerEvent::Kind::Move:
                pointerMove(e.position);
                break;
            case Input::PointerEvent::Kind::Up:
                pointerUp(e.position);
                break;
        }
    }
}

void InputRouter::pointerDown(glm::vec2 position) {
    if (Input::isPointerDown()) {
        // One finger: a second down means the platform lost the release of the first. The
        // world still hears the finger leave (a hand must stop its beam), but a button held
        // then must not fire seconds later.
        pointerUp(Input::pointerPosition(), true);
    }
    Input::setPointerPosition(position);
    lastTouch_ = PointerEvent{position, 0, PointerEvent::Phase::Down};
    Input::setPointerDown(true);
    if (interfaceTakes(position)) {
        interfaceHasTouch_ = true;
        return;
    }
    pressedObject_ = colliderObjectAt(position);
    sendTo(pressedObject_.get(), [](Component& c) { c.onMouseDown(); });
    pressedSurface_ = topmostSurface();
    if (TouchSurface* surface = pressedSurface_.get()) {
        surface->onPointerDown.invoke(PointerEvent(lastTouch_));
    }
}

void InputRouter::pointerMove(glm::vec2 position) {
    Input::setPointerPosition(position);
    lastTouch_ = PointerEvent{position, 0, PointerEvent::Phase::Drag};
    if (!Input::isPointerDown()) {
        return;
    }
    if (interfaceHasTouch_) {
        interface_.move(position);
        return;
    }
    if (TouchSurface* surface = pressedSurface_.get();
        surface != nullptr && !surface->isDestroying()) {
        surface->onDrag.invoke(PointerEvent(lastTouch_));
    }
}

void InputRouter::pointerUp(glm::vec2 position, bool lost) {
    Input::setPointerPosition(position);
    lastTouch_ = PointerEvent{position, 0, PointerEvent::Phase::Up};
    if (!Input::isPointerDown()) {
        return;
    }
    Input::setPointerDown(false);
    if (interfaceHasTouch_) {
        interfaceHasTouch_ = false;
        if (lost) {
            interface_.cancel(position);
        } else {
            interface_.up(position);
        }
        return;
    }
    GameObject* pressed = pressedObject_.get();
    pressedObject_.reset();
    sendTo(pressed, [](Component& c) { c.onMouseUp(); });
    TouchSurface* surface = pressedSurface_.get();
    pressedSurface_.reset();
    if (surface != nullptr && !surface->isDestroying()) {
        surface->onPointerUp.invoke(PointerEvent(lastTouch_));
    }
}

bool InputRouter::interfaceTakes(glm::vec2 position) {
    return interface_.down(position);
}

GameObject* InputRouter::colliderObjectAt(glm::vec2 position) const {
    Camera* camera = Camera::main();
    // No world means no collider has ever been enabled: nothing to press.
    PhysicsWorld* world = Engine::current().findService<PhysicsWorld>();
    if (camera == nullptr || world == nullptr) {
        return nullptr;
    }
    RaycastHit hit;
    if (!Physics::raycast(camera->screenPointToRay(position), hit, camera->farClipPlane,
                          Physics::kDefaultRaycastLayers)) {
        return nullptr;
    }
    Collider* collider = hit.collider();
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

}  // namespace glintmoor
