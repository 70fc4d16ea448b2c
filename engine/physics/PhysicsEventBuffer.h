#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"

namespace glintmoor {

class Collider;
class Rigidbody;

// The contact and trigger messages of one physics step, held between the step that found them
// and their delivery to the components, which follows at once.
//
// Filled by the step once Bullet has stepped and the bodies' poses are back in their transforms:
// first the exits (pairs that stopped touching, in the order the previous step listed them),
// then the enters and stays of the pairs touching now, in the order Bullet's manifolds list them
// (pairs kept only because they are still within touching distance come last). Pairs of sleeping
// bodies get no stays.
//
// Delivered by deliver(), still inside the step and before anything else runs, in the order
// added: each event to side a's object then side b's. A side's message goes to every component of
// the collider's object, and to those of its body's object when the collider sits on a child of
// the body; never to an object that is inactive or being destroyed. Delivery empties the buffer:
// nothing is carried to the next step, and nothing is added while messages run (the world keeps
// Bullet, and so the step, out of reach until they have all returned).
//
// An event names its colliders and bodies by Ref, never by raw pointer, and every side is looked
// up again when its turn comes. A message that destroys an object at the frame's end silences
// that object's receivers for the rest of the delivery (others still hear about it); one that
// destroys at once leaves the later events reading null for it, and they are dropped. Velocities
// and points are copied values: world space, as the two were after the step.
//
// What a receiver gets: a trigger message gets the other Collider; a contact message gets a
// Collision built for its side just before the calls. That Collision, and the vector of points
// in it, live only during the call: copy what you keep. Its raw pointers are live when the call
// begins and stay usable for the rest of the frame (destruction waits for the frame's end unless
// someone destroys at once); keep a Ref to anything held past the call.
class PhysicsEventBuffer {
public:
    enum class Phase { Enter, Stay, Exit };

    // One point of a pair, in world space, as Bullet orients it: the normal points from b
    // towards a; separation is negative while the two overlap.
    struct Point {
        glm::vec3 onA{0.0f};
        glm::vec3 onB{0.0f};
        glm::vec3 normalOnB{0.0f};
        float separation = 0.0f;
    };

    struct Event {
        Phase phase = Phase::Enter;
        // At least one side is a trigger: the message is onTrigger*, with no points.
        bool trigger = false;
        Ref<Collider> a;
        Ref<Collider> b;
        // The bodies the colliders belong to; null for a fixed collider.
        Ref<Rigidbody> bodyA;
        Ref<Rigidbody> bodyB;
        // As the contact met them: before the step's solving for a dynamic body, the body's own
        // for a kinematic one, zero without a body.
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
        std::vector<Point> points;
    };

    void add(Event event) { events_.push_back(std::move(event)); }
    const std::vector<Event>& events() const { return events_; }
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }
    void clear() { events_.clear(); }

    // Sends every event to its receivers in order and empties the buffer.
    void deliver();

private:
    void deliverSide(const Event& e, bool sideA);

    std::vector<Event> events_;
    // Delivery walks this one, so the buffer itself stays free to fill.
    std::vector<Event> delivering_;
};

}  // namespace glintmoor
