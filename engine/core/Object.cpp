/*
 * Gives each object a unique id and a life token, and turns destroy calls into requests to the
 * current engine.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace glintmoor {
namespace {

std::uint64_t nextInstanceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)),
      instanceId_(nextInstanceId()),
      token_(std::make_shared<const LifeToken>()) {}

Object::~Object() = default;

void Object::destroy(Object* object, float delay) {
    if (object == nullptr) {
        return;
    }
    Engine& engine = Engine::current();
    if (delay > 0.0f) {
        // The timer holds a Ref, so if the object is gone before the delay is up, the callback
        // does nothing.
        Ref<Object> target(object);
        engine.timers().registerTimer(delay, [target] {
            if (Object* o = target.get()) {
                Engine::current().requestDestroy(*o);
            }
        });
        return;
    }
    engine.requestDestroy(*object);
}

void Object::destroyImmediate(Object* object) {
    if (object == nullptr) {
        return;
    }
    Engine& engine = Engine::current();
    // The request comes first, so the object is marked before destroyNow takes it.
    engine.requestDestroy(*object);
    engine.destroyNow(*object);
}

}  // namespace glintmoor
