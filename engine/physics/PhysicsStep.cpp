/*
 * Runs one physics step from game state to messages: pending changes go into Bullet, requested
 * moves are applied, Bullet advances, and the new poses are written back to the transforms.
 * Bullet's contact points are then gathered per collider pair and compared with the pairs of the
 * previous step, which yields enter, stay and exit events. Contacts are read after the poses are
 * back, and components whose adding was deferred join once delivery has ended. The list of
 * touching pairs and its index carry over from step to step and must stay in agreement.
 */
#include "engine/physics/PhysicsWorldImpl.h"

// The step: moves, the Bullet step, poses back, and the contacts and triggers delivered after.

namespace glintmoor {

// ---- the step ----------------------------------------------------------------------------

void PhysicsWorld::Impl::step(float delta) {
    // sync() returns at once while delivering is set, so a step started from a message would run
    // Bullet on stale state.
    assert(!delivering && "the physics step must not run from a contact message");
    sync();
    poseBefore();
    applyMoves();
    // Saved after the moves and before Bullet runs: the solver overwrites velocities that contact
    // events must report, and pullPoses() compares against this pose to see what the step itself
    // moved.
    for (auto& bs : bodies) {
        bs->impactVelocity = toGlm(bs->body->getLinearVelocity());
        bs->poseBeforeStep = bs->body->getWorldTransform();
    }
    // With zero substeps Bullet takes delta as a single variable step instead of saving up time of
    // its own, so the caller decides the step length.
    world->stepSimulation(delta, 0, delta);
    pullPoses();
    poseAfter();
    collectContacts();
    deliver();
    applyDeferred();
}

// Only read here, never written: drawing between steps changes no pose that physics or the game
// sees.
void PhysicsWorld::Impl::poseBefore() {
    for (auto& bs : bodies) {
        if (bs->inWorld && bs->component != nullptr && bs->component->interpolation) {
            const Transform& t = bs->component->transform();
            bs->fromPosition = t.position();
            bs->fromRotation = t.rotation();
        }
    }
}

void PhysicsWorld::Impl::poseAfter() {
    // Raised before the stamps below, so posedStep equals stepCount for just those bodies the
    // latest step posed.
    ++stepCount;
    for (auto& bs : bodies) {
        if (bs->inWorld && bs->component != nullptr && bs->component->interpolation) {
            const Transform& t = bs->component->transform();
            bs->toPosition = t.position();
            bs->toRotation = t.rotation();
            bs->posedStep = stepCount;
        }
    }
}

// Turns move requests into body poses. A request for position alone keeps the current rotation,
// and the reverse; a body outside the world keeps its request until it is in.
void PhysicsWorld::Impl::applyMoves() {
    for (auto& bs : bodies) {
        if (!bs->inWorld || (!bs->movePosition && !bs->moveRotation)) {
            continue;
        }
        btRigidBody& rb = *bs->body;
        btTransform current = objectPose(*bs);
        btVector3 position = bs->movePosition ? toBt(*bs->movePosition) : current.getOrigin();
        btQuaternion rotation = bs->moveRotation ? toBt(*bs->moveRotation) : current.getRotation();
        bs->movePosition.reset();
        bs->moveRotation.reset();
        const std::optional<Box> before = boxOf(rb);
        // Bullet's body frame sits at principal within the object's frame. With no rotation and
        // principal offset by (0, 1, 0), a move to (5, 0, 0) puts the body at (5, 1, 0).
        btTransform pose = btTransform(rotation, position) * bs->principal;
        rb.setWorldTransform(pose);
        if (bs->kinematic()) {
            // Bullet derives the kinematic body's velocity from this move, so it pushes what it
            // sweeps through; the step leaves its pose alone and it is written back afterwards.
            bs->pulled = true;
        } else {
            // Left out for kinematic bodies, because Bullet measures their velocity between the
            // interpolation pose and the new one: setting both would make it zero.
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
            // A teleport is drawn where it lands, not swept there.
            bs->fromPosition = toGlm(position);
            bs->fromRotation = toGlm(rotation);
        }
        world->updateSingleAabb(&rb);
        noteMove(rb, before);
    }
}

void PhysicsWorld::Impl::pullPoses() {
    for (auto& bs : bodies) {
        if (!bs->inWorld) {
            continue;
        }
        btRigidBody& rb = *bs->body;
        // A sleeping body has not moved, so its transform is left unwritten and its subtree
        // unmarked.
        if (!bs->kinematic() && rb.isActive()) {
            bs->pulled = true;
        }
        if (!bs->pulled) {
            continue;
        }
        btTransform pose = objectPose(*bs);
        Transform& t = bs->component->transform();
        // An awake body that kept its pose to the last bit moved nothing a query could see.
        const bool moved = !(rb.getWorldTransform() == bs->poseBeforeStep);
        const std::optional<Box> before = boxOf(rb);
        // This write marks the whole subtree. The body's own chain is compared right here, and
        // its solid parts' chains end below the body, so they keep the marks they had; what else
        // lies below (triggers, bodies of their own) was moved and must be looked at.
        partMarks.clear();
        for (const PhysicsColliderState* cs : bs->children) {
            partMarks.push_back(cs->watch.changed());
        }
        t.setPosition(toGlm(pose.getOrigin()));
        t.setRotation(toGlm(pose.getRotation()));
        // Takes the pose just written as the new baseline. Otherwise the next sync() would read
        // physics' own write as a teleport by the game.
        bs->chain.poll(t, nullptr);
        bs->watch.clear();
        for (std::size_t i = 0; i < bs->children.size(); ++i) {
            if (!partMarks[i]) {
                bs->children[i]->watch.clear();
            }
        }
        world->updateSingleAabb(&rb);
        if (moved) {
            noteMove(rb, before);
        }
    }
    // Triggers ride on their bodies: put them where the bodies went before looking at overlaps.
    for (auto& cs : colliders) {
        if (cs->objectInWorld && cs->owner != nullptr && cs->owner->pulled) {
            placeOwnObject(*cs);
            cs->chain.poll(cs->component->transform(), nullptr);
            cs->watch.clear();
        }
    }
    // Cleared in a loop of its own, since the collider loop above still asks which bodies were
    // pulled.
    for (auto& bs : bodies) {
        bs->pulled = false;
    }
}

// Finds the collider behind one side of a contact point. A body with one part ignores an index
// that does not fit, such as -1 for a whole shape; with three parts, index 1 gives the second and
// index 3 gives null rather than a guess.
PhysicsColliderState* PhysicsWorld::Impl::colliderAt(const btCollisionObject* object,
                                                     int childIndex) const {
    Side side = sideOf(object);
    if (side.collider != nullptr) {
        return side.collider;
    }
    if (side.body == nullptr) {
        return nullptr;
    }
    const auto& parts = side.body->parts;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < parts.size()) {
        return parts[static_cast<std::size_t>(childIndex)];
    }
    return parts.size() == 1 ? parts.front() : nullptr;
}

void PhysicsWorld::Impl::collectContacts() {
    std::vector<ContactPair>& current = currentPairs;
    current.clear();
    currentIndex.clear();
    btDispatcher* d = world->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const btTransform& t0 = o0->getWorldTransform();
        const btTransform& t1 = o1->getWorldTransform();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            PhysicsColliderState* c0 = colliderAt(o0, p.m_index0);
            PhysicsColliderState* c1 = colliderAt(o1, p.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0->dead || c1->dead || c0 == c1) {
                continue;
            }
            // Where the points are after the step, not where Bullet found them before it.
            btVector3 onA = t0 * p.m_localPointA;
            btVector3 onB = t1 * p.m_localPointB;
            btVector3 normal = p.m_normalWorldOnB;
            // Distance along the normal, which points from B to A: with onA at height 0.99, onB at
            // 1.00 and the normal up, it is -0.01, an overlap.
            float separation = (onA - onB).dot(normal);
            PairKey key = keyOf(c0, c1);
            auto [it, inserted] = currentIndex.try_emplace(key, current.size());
            if (inserted) {
                current.push_back({c0, c1, c0->trigger || c1->trigger, {}});
            }
            ContactPair& pair = current[it->second];
            // The first point found fixes which collider is side a. Points listed the other way
            // round are flipped; the separation stays, as both the difference and the normal
            // change sign.
            if (pair.a == c0) {
                pair.points.push_back({onA, onB, normal, separation});
            } else {
                pair.points.push_back({onB, onA, -normal, separation});
            }
        }
    }

    events.clear();
    std::vector<ContactPair>& touching = touchingPairs;
    touching.clear();
    touchingIndex.clear();
    for (ContactPair& pair : current) {
        PairKey key = keyOf(pair.a, pair.b);
        bool was = contactIndex.count(key) != 0;
        // Starting and continuing have separate limits: a new pair must come within kTouchSlop,
        // while one that touched last step is held to Bullet's breaking threshold.
        float limit = was ? gContactBreakingThreshold : kTouchSlop;
        bool touches = std::any_of(pair.points.begin(), pair.points.end(),
                                   [limit](const auto& p) { return p.separation <= limit; });
        if (touches && anyIgnored && !layersCollide(pair.a->layer, pair.b->layer)) {
            touches = false;
        }
        if (touches) {
            touchingIndex[key] = touching.size();
            touching.push_back(std::move(pair));
        }
    }

    auto velocityOf = [](const PhysicsBodyState* bs) {
        if (bs == nullptr) {
            return glm::vec3(0.0f);
        }
        return bs->kinematic() ? toGlm(bs->body->getLinearVelocity()) : bs->impactVelocity;
    };
    // A missing body counts as asleep and a kinematic one as awake, so a body asleep on fixed
    // ground gets no stays, but one asleep on a kinematic platform does.
    auto awake = [](const PhysicsBodyState* bs) {
        return bs != nullptr && (bs->kinematic() || bs->body->isActive());
    };
    using Phase = PhysicsEventBuffer::Phase;
    auto makeEvent = [&](Phase phase, const ContactPair& pair) {
        PhysicsEventBuffer::Event e;
        e.phase = phase;
        e.trigger = pair.trigger;
        e.a = pair.a->component;
        e.b = pair.b->component;
        e.bodyA = pair.a->owner != nullptr ? pair.a->owner->component : nullptr;
        e.bodyB = pair.b->owner != nullptr ? pair.b->owner->component : nullptr;
        e.velocityA = velocityOf(pair.a->owner);
        e.velocityB = velocityOf(pair.b->owner);
        e.points.reserve(pair.points.size());
        for (const ContactPair::Point& p : pair.points) {
            e.points.push_back({toGlm(p.onA), toGlm(p.onB), toGlm(p.normalOnB), p.separation});
        }
        return e;
    };
    for (ContactPair& old : contacts) {
        PairKey key = keyOf(old.a, old.b);
        if (touchingIndex.count(key) != 0 || old.a->dead || old.b->dead) {
            continue;
        }
        if (stillNear(old)) {
            touchingIndex[key] = touching.size();
            touching.push_back(std::move(old));
        } else {
            // stillNear() replaces the points only when it succeeds, so an exit carries those
            // stored when the pair last touched.
            events.add(makeEvent(Phase::Exit, old));
        }
    }
    for (const ContactPair& pair : touching) {
        // contactIndex still describes the previous step here, which is what tells an enter from a
        // stay.
        if (contactIndex.count(keyOf(pair.a, pair.b)) == 0) {
            events.add(makeEvent(Phase::Enter, pair));
        } else if (awake(pair.a->owner) || awake(pair.b->owner)) {
            // Nothing changes between sleeping bodies: they get no stay messages.
            events.add(makeEvent(Phase::Stay, pair));
        }
    }
    // The index holds positions in this list, so both are swapped together. The old ones become
    // scratch for the next step.
    contacts.swap(touching);
    contactIndex.swap(touchingIndex);
}

void PhysicsWorld::Impl::deliver() {
    delivering = true;
    events.deliver();
    delivering = false;
}

void PhysicsWorld::Impl::applyDeferred() {
    std::vector<Ref<Component>> adds;
    // Emptied into a local list first, so an add deferred while this loop runs waits for the next
    // round instead of changing the list being walked.
    adds.swap(deferredAdds);
    for (const Ref<Component>& ref : adds) {
        Component* c = ref.get();
        if (c == nullptr || c->isDestroying() || !c->isActiveAndEnabled()) {
            continue;
        }
        // A component that already has state was added by another route and is skipped, as are
        // those destroyed or disabled since.
        if (auto* body = dynamic_cast<Rigidbody*>(c); body != nullptr && body->state_ == nullptr) {
            owner.add(*body);
        } else if (auto* collider = dynamic_cast<Collider*>(c);
                   collider != nullptr && collider->state_ == nullptr) {
            owner.add(*collider);
        }
    }
}

}  // namespace glintmoor
