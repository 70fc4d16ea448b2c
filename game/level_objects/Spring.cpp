/*
 * Sets the upward speed of bodies that touch the spring from above, on first contact and on each
 * later contact step alike. Both collision callbacks feed one filter that turns away frozen
 * springs, contacts without a rigidbody, the BODY layer, side hits and drawn bodies.
 */
#include "game/level_objects/Spring.h"

#include <typeinfo>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {
namespace {

// The draw hand's stroke root is looked up by its registered name, so the spring needs nothing
// of the draw hand but the name its content uses.
bool isDrawnBody(const GameObject& object) {
    // The marker component sits on the drawn root while the contact may report a child, so the
    // whole parent chain is searched.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (component->isDestroying()) {
                continue;
            }
            const Component& c = *component;
            if (ComponentRegistry::nameOf(typeid(c)) == Spring::drawnBodyType) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void Spring::start() {
    anim = gameObject().getComponent<Animator>();
}

void Spring::onCollisionEnter(const Collision& collision) {
    bounce(collision);
}

void Spring::onCollisionStay(const Collision& collision) {
    bounce(collision);
}

void Spring::bounce(const Collision& collision) {
    if (fronzened) {
        return;
    }
    Rigidbody* body = collision.rigidbody;
    GameObject* object = collision.gameObject;
    if (body == nullptr || object == nullptr) {
        return;
    }
    if (object->layer() == LayerMask::nameToLayer(TagLayer::LAYER_BODY)) {
        return;
    }
    // With the spring at y 2.0, a centre at 1.7 is ignored and one at 1.9 bounces.
    if (object->transform().position().y <= transform().position().y - topTolerance) {
        return;
    }
    if (isDrawnBody(*object)) {
        return;
    }
    glm::vec3 v = body->velocity();
    // Replaces the vertical speed instead of adding to it, so repeated stay contacts don't build
    // it up.
    body->setVelocity(glm::vec3(v.x, velocity, v.z));
    // The Idle test keeps stay contacts from triggering the animation again while it plays.
    if (body->useGravity && anim && anim->isInState("Idle")) {
        anim->setTrigger("spring");
    }
}

}  // namespace glintmoor
