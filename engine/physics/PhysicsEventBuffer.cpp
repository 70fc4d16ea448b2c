/*
 * Turns the stored contact and trigger events into calls on components. deliver() takes the whole
 * batch and passes each event to deliverSide() twice, once from each collider's view; that builds
 * what the receiver is told and hands it to sendTo(), which walks the receiver's components. Since
 * any call may destroy objects, Refs are looked up again between calls.
 */
#include "engine/physics/PhysicsEventBuffer.h"

#include "engine/core/ForEachSnapshot.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace glintmoor {

namespace {

// `call` on every component the object had when its turn came, while both sides live: a
// receiver may destroy either collider at once, and the message would then point at nothing.
template <class F>
void sendTo(GameObject* receiver, const Ref<Collider>& self, const Ref<Collider>& other,
            const F& call) {
    if (receiver == nullptr || receiver->isDestroying() || !receiver->activeInHierarchy()) {
        return;
    }
    forEachSnapshot(receiver->components(), [&](Component& c) {
        Collider* o = other.get();
        if (o != nullptr && self.get() != nullptr) {
            call(c, *o);
        }
    });
}

}  // namespace

void PhysicsEventBuffer::deliver() {
    // The swap leaves events_ empty, since delivering_ was cleared after the previous delivery,
    // and lets the two vectors reuse each other's storage.
    delivering_.swap(events_);
    for (const Event& e : delivering_) {
        deliverSide(e, true);
        deliverSide(e, false);
    }
    delivering_.clear();
}

void PhysicsEventBuffer::deliverSide(const Event& e, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? e.a : e.b;
    const Ref<Collider>& otherRef = sideA ? e.b : e.a;
    const Ref<Rigidbody>& selfBodyRef = sideA ? e.bodyA : e.bodyB;
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    // An earlier message, even the one to side a of this same event, may have destroyed either
    // collider.
    if (self == nullptr || other == nullptr) {
        return;
    }
    GameObject* own = &self->gameObject();
    // A body hears the contacts of the colliders on its children too.
    auto sendAll = [&](const auto& call) {
        sendTo(own, selfRef, otherRef, call);
        // Looked up only after the collider's own object has been served, as those calls may have
        // destroyed the body. Comparing the objects keeps one that holds both collider and body
        // from hearing the message twice.
        Rigidbody* selfBody = selfBodyRef.get();
        if (selfBody != nullptr && &selfBody->gameObject() != own) {
            sendTo(&selfBody->gameObject(), selfRef, otherRef, call);
        }
    };
    if (e.trigger) {
        switch (e.phase) {
            case Phase::Enter:
                sendAll([](Component& c, Collider& o) { c.onTriggerEnter(o); });
                break;
            case Phase::Stay:
                sendAll([](Component& c, Collider& o) { c.onTriggerStay(o); });
                break;
            case Phase::Exit:
                sendAll([](Component& c, Collider& o) { c.onTriggerExit(o); });
                break;
        }
        return;
    }
    Rigidbody* otherBody = (sideA ? e.bodyB : e.bodyA).get();
    Collision collision;
    collision.collider = other;
    collision.rigidbody = otherBody;
    collision.gameObject = otherBody != nullptr ? &otherBody->gameObject() : &other->gameObject();
    collision.transform = &collision.gameObject->transform();
    // If a falls at (0, -5, 0) onto a resting b, a reads (0, 5, 0) and b reads (0, -5, 0).
    collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.contacts.reserve(e.points.size());
    for (const Point& p : e.points) {
        ContactPoint cp;
        // Each side is given the point on the other collider's surface. The stored normal already
        // points from b to a, which is right for a; for b it is flipped.
        cp.point = sideA ? p.onB : p.onA;
        cp.normal = sideA ? p.normalOnB : -p.normalOnB;
        cp.separation = p.separation;
        cp.thisCollider = self;
        cp.otherCollider = other;
        collision.contacts.push_back(cp);
    }
    switch (e.phase) {
        case Phase::Enter:
            sendAll([&collision](Component& c, Collider&) { c.onCollisionEnter(collision); });
            break;
        case Phase::Stay:
            sendAll([&collision](Component& c, Collider&) { c.onCollisionStay(collision); });
            break;
        case Phase::Exit:
            sendAll([&collision](Component& c, Collider&) { c.onCollisionExit(collision); });
            break;
    }
}

}  // namespace glintmoor
