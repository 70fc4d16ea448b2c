/*
 * Carries the game's changes into Bullet in three stages. Polling compares live colliders and
 * bodies with the values last applied; settings and materials mostly go in at once, while larger
 * changes raise flags. rebuildStructure() then settles which body owns which collider and resizes
 * or rebuilds Bullet's objects, and placeAll() moves what changed place. A collider is either a
 * part of its body's shape or has a Bullet object of its own, and ownObject() tells which path it
 * takes. Resizing in place is tried before taking an object out and adding it again, because
 * contact points are lost that way.
 */
#include "engine/physics/PhysicsWorldImpl.h"

// Bringing Bullet up to date with what the game changed: bodies, shapes, poses and settings.

namespace glintmoor {

// ---- bringing Bullet up to date -----------------------------------------------------------

void PhysicsWorld::Impl::sync() {
    if (delivering) {
        return;
    }
    chainsPolled = 0;
    for (auto& cs : colliders) {
        if (!cs->dead) {
            pollCollider(*cs);
        }
    }
    for (auto& bs : bodies) {
        if (!bs->dead) {
            pollBody(*bs);
        }
    }
    // Structure goes before placement: a rebuild or resize writes the pose from the current
    // transform and clears the placement flags, so placeAll() does not repeat the work.
    if (structureDirty) {
        rebuildStructure();
    }
    placeAll();
}

void PhysicsWorld::Impl::pollCollider(PhysicsColliderState& cs) {
    Collider& c = *cs.component;
    if (cs.owner != nullptr && cs.owner->dead) {
        // Rehomed with the structure; its chain is measured again then.
        structureDirty = true;
        return;
    }
    // cs.trigger keeps its old value here, because rebuildStructure() needs the difference to move
    // the collider between being a part and having its own object.
    if (c.isTrigger != cs.trigger) {
        cs.resolve = true;
        structureDirty = true;
    }
    if (!c.shapeIs(cs.shapeKey)) {
        markReshape(cs);
    }
    if (c.friction != cs.friction || c.bounciness != cs.bounciness) {
        cs.friction = c.friction;
        cs.bounciness = c.bounciness;
        applyMaterial(cs);
    }
    if (c.gameObject().layer() != cs.layer) {
        // Read live by the filters; only pairs Bullet already works on must start afresh.
        cs.layer = c.gameObject().layer();
        changeEverywhere();
        // Layers are asked about only when some are ignored; otherwise a layer change cannot alter
        // which pairs collide, and the contact points may stay.
        if (anyIgnored) {
            forgetPairs(cs.ownObject() ? cs.object.get() : cs.owner->body.get());
        }
    }
    if (!cs.watch.changed()) {
        return;
    }
    cs.watch.clear();
    ++chainsPolled;
    // A part is measured up to its body, as moving the body leaves the part where it was in the
    // body's shape. An own object is measured to the root: when a parent moves 3 units, it must
    // follow.
    const Transform* stop = cs.ownObject() ? nullptr : &cs.owner->component->transform();
    unsigned changes = cs.chain.poll(c.transform(), stop);
    if (changes & ChainWatch::kReparented) {
        cs.resolve = true;
        structureDirty = true;
    }
    if (changes & ChainWatch::kScaled) {
        markReshape(cs);
    }
    if (changes & ChainWatch::kMoved) {
        if (cs.ownObject()) {
            cs.placeObject = true;
        } else {
            cs.placeChild = true;
        }
        placementDirty = true;
    }
}

void PhysicsWorld::Impl::pollBody(PhysicsBodyState& bs) {
    Rigidbody& r = *bs.component;
    BodySettings now = settingsOf(r);
    if (now != bs.applied) {
        if (now.isKinematic != bs.applied.isKinematic) {
            // Bullet files kinematic and dynamic bodies apart: take it out and put it back.
            bs.rebuild = true;
            structureDirty = true;
        } else {
            applySettings(bs);
        }
    }
    if (!bs.watch.changed()) {
        return;
    }
    bs.watch.clear();
    ++chainsPolled;
    unsigned changes = bs.chain.poll(r.transform(), nullptr);
    // Scale is baked into the shapes, so a scaled body needs new shapes for its parts even where
    // their own chains, which end below it, show no change.
    if (changes & ChainWatch::kScaled) {
        for (PhysicsColliderState* child : bs.children) {
            child->rebuildShape = true;
        }
        bs.reshape = true;
        structureDirty = true;
    }
    // pullPoses() takes its own writes as the baseline, so a move seen here came from outside the
    // step and is treated as a teleport.
    if (changes & ChainWatch::kMoved) {
        bs.teleport = true;
        placementDirty = true;
    }
}

PhysicsBodyState* PhysicsWorld::Impl::findOwner(
    const PhysicsColliderState& cs,
    const std::unordered_map<const GameObject*, PhysicsBodyState*>& bodyOf) const {
    // Starts at the collider's own object and climbs, so the nearest body wins: with bodies on
    // both a wheel and the car above it, a collider on the wheel goes to the wheel.
    for (const Transform* t = &cs.component->transform(); t != nullptr; t = t->parent()) {
        if (auto it = bodyOf.find(&t->gameObject()); it != bodyOf.end()) {
            return it->second;
        }
    }
    return nullptr;
}

std::unordered_map<const GameObject*, PhysicsBodyState*> PhysicsWorld::Impl::bodiesByObject()
    const {
    // The body an object stands for is its first Rigidbody's, when that one is in the world.
    std::unordered_map<const GameObject*, PhysicsBodyState*> out;
    for (const auto& bs : bodies) {
        if (bs->dead || bs->component == nullptr) {
            continue;
        }
        const GameObject& object = bs->component->gameObject();
        // A second Rigidbody on the same object gets no entry and so owns no colliders. If the
        // first one is not in the world, the object has no entry and its colliders look further
        // up.
        if (object.getComponent<Rigidbody>() == bs->component) {
            out.emplace(&object, bs.get());
        }
    }
    return out;
}

void PhysicsWorld::Impl::rebuildStructure() {
    structureDirty = false;
    changeEverywhere();

    // Bodies that left: their colliders look for a new home.
    for (auto& bs : bodies) {
        if (!bs->dead) {
            continue;
        }
        for (auto& cs : colliders) {
            if (cs->owner == bs.get()) {
                cs->owner = nullptr;
                cs->resolve = true;
                // Set here because the owner is now null: if no new one is found, the comparison
                // below sees no difference and would not ask for the collider's own object.
                cs->rebuildObject = true;
            }
        }
    }
    // Colliders that left.
    for (auto& cs : colliders) {
        if (cs->dead && cs->owner != nullptr) {
            // children holds raw pointers, so the collider must be out of it before its state is
            // freed further down.
            std::erase(cs->owner->children, cs.get());
            cs->owner->rebuild = true;
            cs->owner = nullptr;
        }
    }
    // Owners.
    std::optional<std::unordered_map<const GameObject*, PhysicsBodyState*>> bodyOf;
    for (auto& cs : colliders) {
        if (cs->dead || !cs->resolve) {
            continue;
        }
        cs->resolve = false;
        // The map is built at most once per rebuild, and only if some collider has to look for its
        // owner.
        if (!bodyOf) {
            bodyOf = bodiesByObject();
        }
        PhysicsBodyState* newOwner = findOwner(*cs, *bodyOf);
        bool newTrigger = cs->component->isTrigger;
        if (newOwner != cs->owner || newTrigger != cs->trigger) {
            // ownObject() is asked before and after the change. A solid part that becomes a
            // trigger leaves its body's children here and is not added again below, though the
            // body stays its owner.
            if (!cs->ownObject()) {
                std::erase(cs->owner->children, cs.get());
                cs->owner->rebuild = true;
            }
            cs->owner = newOwner;
            cs->trigger = newTrigger;
            if (!cs->ownObject()) {
                cs->owner->children.push_back(cs.get());
                cs->owner->rebuild = true;
            }
            cs->rebuildObject = true;
        }
        // The end of the chain may have changed with the owner, so the old baseline is dropped and
        // a new one measured; the reported changes are of no interest.
        cs->chain.reset();
        cs->chain.poll(cs->component->transform(),
                       cs->ownObject() ? nullptr : &cs->owner->component->transform());
    }
    for (auto& cs : colliders) {
        if (!cs->dead && !cs->ownObject()) {
            // Parts have no Bullet object of their own, so their requests pass to the body. A
            // rebuild makes new shapes where needed and outranks a resize.
            if (cs->rebuildObject) {
                cs->owner->rebuild = true;
            } else if (cs->rebuildShape) {
                cs->owner->reshape = true;
            }
        }
    }
    // A change of size alone is made inside Bullet's objects: taken out and put back, an object
    // loses its contact points, and Bullet gives a new pair points only once the shapes overlap,
    // so a resting body would drop and land again.
    for (auto& bs : bodies) {
        if (!bs->dead && bs->inWorld && bs->reshape && !bs->rebuild && !reshapeBody(*bs)) {
            bs->rebuild = true;
        }
        bs->reshape = bs->rebuild ? false : bs->reshape;
    }
    for (auto& cs : colliders) {
        if (!cs->dead && cs->ownObject() && cs->objectInWorld && !cs->rebuildObject &&
            cs->rebuildShape && !reshapeOwnObject(*cs)) {
            cs->rebuildObject = true;
        }
    }

    // Everything that changes leaves Bullet before any shape is freed or rebuilt, since Bullet's
    // pairs still point at the old shapes.
    for (auto& bs : bodies) {
        if (bs->inWorld && (bs->dead || bs->rebuild)) {
            // Comes before the removal, which drops the manifolds that wakeTouching() searches.
            // Without it, bodies asleep on this one would stay hanging when it goes.
            wakeTouching(bs->body.get());
            world->removeRigidBody(bs->body.get());
            bs->inWorld = false;
        }
    }
    for (auto& cs : colliders) {
        // A collider that has just become a part no longer counts as an own object, so its former
        // object leaves the world here.
        bool keep = !cs->dead && cs->ownObject() && !cs->rebuildObject;
        if (cs->objectInWorld && !keep) {
            wakeTouching(cs->object.get());
            world->removeCollisionObject(cs->object.get());
            cs->objectInWorld = false;
        }
    }

    // Forget what left, and the contacts it had.
    auto gone = [](const ContactPair& p) { return p.a->dead || p.b->dead; };
    // Pairs point straight at collider states, so those of dead colliders go before the states are
    // freed. Erasing shifts the rest, hence the index is built anew.
    if (std::any_of(contacts.begin(), contacts.end(), gone)) {
        std::erase_if(contacts, gone);
        contactIndex.clear();
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            contactIndex[keyOf(contacts[i].a, contacts[i].b)] = i;
        }
    }
    std::erase_if(colliders, [](const auto& cs) { return cs->dead; });
    std::erase_if(bodies, [](const auto& bs) { return bs->dead; });

    for (auto& cs : colliders) {
        // A collider that yielded no shape is not in the world; a changed description sets
        // rebuildShape, and that alone is enough to try again.
        if (cs->ownObject() && !cs->objectInWorld && (cs->rebuildObject || cs->rebuildShape)) {
            rebuildOwnObject(*cs);
        }
    }
    for (auto& bs : bodies) {
        if (bs->rebuild) {
            rebuildBody(*bs);
        }
    }
}

void PhysicsWorld::Impl::buildShape(PhysicsColliderState& cs) {
    installShape(cs, cs.component->createShape(cs.component->transform().lossyScale()));
}

void PhysicsWorld::Impl::installShape(PhysicsColliderState& cs,
                                      std::unique_ptr<btCollisionShape> shape) {
    Collider& c = *cs.component;
    // This frees the old shape, so no object still in the world may point at it: the resize paths
    // hand Bullet the new pointer before calling, and the rebuild paths work outside the world.
    cs.shape = std::move(shape);
    cs.shapeKey.clear();
    c.describeShape(cs.shapeKey);
    cs.rebuildShape = false;
    if (cs.shape == nullptr) {
        cs.volume = 0.0f;
        cs.minHalfExtent = 0.0f;
        return;
    }
    cs.shape->setUserPointer(&cs);
    btVector3 lo;
    btVector3 hi;
    cs.shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // The volume of the bounding box, not of the shape itself: half extents of 1, 0.5 and 2 give
    // 8. It serves as a weight when a body's mass is shared among its parts.
    cs.volume = 8.0f * half.x() * half.y() * half.z();
    cs.minHalfExtent = std::min({half.x(), half.y(), half.z()});
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::freshShapeOfSameKind(
    const PhysicsColliderState& cs) const {
    auto shape = cs.component->createShape(cs.component->transform().lossyScale());
    // Bullet picks a pair's collision algorithm by the shape types and keeps it while the pair
    // lives, so another type cannot be slipped in under an existing pair.
    if (shape == nullptr || cs.shape == nullptr ||
        shape->getShapeType() != cs.shape->getShapeType()) {
        return nullptr;
    }
    return shape;
}

void PhysicsWorld::Impl::markReshape(PhysicsColliderState& cs) {
    cs.rebuildShape = true;
    if (!cs.ownObject()) {
        cs.owner->reshape = true;
    }
    structureDirty = true;
}

void PhysicsWorld::Impl::applyMaterial(PhysicsColliderState& cs) {
    if (cs.ownObject()) {
        // A collider that has never had a shape has no object yet; rebuildOwnObject() applies the
        // material when it makes one.
        if (cs.object != nullptr) {
            cs.object->setFriction(cs.friction);
            cs.object->setRestitution(cs.bounciness);
        }
        return;
    }
    // A body takes its first collider's material.
    PhysicsBodyState& bs = *cs.owner;
    // Children without a shape are passed over: with frictions 0.2 (no shape), 0.6 and 0.9, the
    // body gets 0.6, whichever of them changed.
    auto first = std::find_if(bs.children.begin(), bs.children.end(),
                              [](const PhysicsColliderState* c) { return c->shape != nullptr; });
    if (first != bs.children.end()) {
        bs.body->setFriction((*first)->friction);
        bs.body->setRestitution((*first)->bounciness);
    }
}

void PhysicsWorld::Impl::forgetPairs(btCollisionObject* object) {
    // An object without a broadphase handle is not in the world and has no pairs. For the others,
    // the pairs stay listed but lose their algorithms and contact points, and Bullet sets them up
    // again when it next handles them.
    if (object != nullptr && object->getBroadphaseHandle() != nullptr) {
        world->getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher.get());
    }
}

// Resizes a body's parts while it stays in the world. The checks and new shapes come first and
// change nothing in Bullet, so false leaves the body intact for a full rebuild.
bool PhysicsWorld::Impl::reshapeBody(PhysicsBodyState& bs) {
    if (bs.parts.empty()) {
        return false;
    }
    // The same parts with shapes of the same kinds, or it is a rebuild after all.
    std::vector<std::unique_ptr<btCollisionShape>> fresh(bs.parts.size());
    for (std::size_t i = 0; i < bs.parts.size(); ++i) {
        if (bs.parts[i]->rebuildShape) {
            fresh[i] = freshShapeOfSameKind(*bs.parts[i]);
            if (fresh[i] == nullptr) {
                return false;
            }
        }
    }
    // A child without a shape that may now get one would change the list of parts, which a resize
    // cannot do.
    for (const PhysicsColliderState* cs : bs.children) {
        if (cs->shape == nullptr && cs->rebuildShape) {
            return false;
        }
    }
    btRigidBody& rb = *bs.body;
    for (std::size_t i = 0; i < bs.parts.size(); ++i) {
        if (fresh[i] == nullptr) {
            continue;
        }
        PhysicsColliderState& cs = *bs.parts[i];
        if (bs.compound != nullptr) {
            // The slot is overwritten rather than removed and added, so the child indices that
            // colliderAt() and shapePose() depend on stay as they are.
            btCompoundShapeChild& slot = bs.compound->getChildList()[cs.childIndex];
            slot.m_childShape = fresh[i].get();
            slot.m_childShapeType = fresh[i]->getShapeType();
            slot.m_childMargin = fresh[i]->getMargin();
        } else {
            rb.setCollisionShape(fresh[i].get());
        }
        installShape(cs, std::move(fresh[i]));
    }
    // The centre of mass moves with the sizes.
    const Transform& t = bs.component->transform();
    btTransform objectWorld(toBt(t.rotation()), toBt(t.position()));
    btTransform toObject = objectWorld.inverse();
    btCompoundShape flat(false, static_cast<int>(bs.parts.size()));
    std::vector<btScalar> masses;
    float totalVolume = 0.0f;
    bs.minHalfExtent = std::numeric_limits<float>::max();
    for (const PhysicsColliderState* cs : bs.parts) {
        flat.addChildShape(toObject * shapeWorldPose(*cs), cs->shape.get());
        masses.push_back(cs->volume);
        totalVolume += cs->volume;
        bs.minHalfExtent = std::min(bs.minHalfExtent, cs->minHalfExtent);
    }
    for (btScalar& m : masses) {
        // Shares of a total mass of one: volumes 1 and 3 give 0.25 and 0.75. Two parts of almost
        // no volume get 0.5 each, which also avoids dividing by zero.
        m = totalVolume > 1e-9f ? m / totalVolume : 1.0f / static_cast<float>(masses.size());
    }
    btVector3 inertia;
    if (bs.compound == nullptr) {
        bs.principal = flat.getChildTransform(0);
        bs.parts.front()->shape->calculateLocalInertia(1.0f, inertia);
        bs.parts.front()->placeChild = false;
    } else {
        flat.calculatePrincipalAxisTransform(masses.data(), bs.principal, inertia);
        btTransform shift = bs.principal.inverse();
        // Each part is placed relative to the new centre of mass. The bounding box is left alone
        // in the loop and recalculated once after it.
        for (std::size_t i = 0; i < bs.parts.size(); ++i) {
            bs.compound->updateChildTransform(bs.parts[i]->childIndex,
                                              shift * flat.getChildTransform(static_cast<int>(i)),
                                              false);
            bs.parts[i]->placeChild = false;
        }
        bs.compound->recalculateLocalAabb();
    }
    bs.unitInertia = inertia.absolute();
    // Bullet reads a zero inertia as an axis that cannot turn, so a very thin shape gets a small
    // floor instead.
    bs.unitInertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    // The body frame moved with the centre of mass, so its world pose is set again to leave the
    // object itself in place.
    btTransform pose = objectWorld * bs.principal;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    // Mass properties and the continuous collision sizes derive from the inertia and half extent
    // just computed, so the settings are applied again.
    applySettings(bs);
    wakeTouching(&rb, true);
    if (!bs.kinematic()) {
        rb.activate(true);
    }
    world->updateSingleAabb(&rb);
    bs.reshape = false;
    bs.teleport = false;
    return true;
}

bool PhysicsWorld::Impl::reshapeOwnObject(PhysicsColliderState& cs) {
    std::unique_ptr<btCollisionShape> shape = freshShapeOfSameKind(cs);
    if (shape == nullptr) {
        return false;
    }
    // Bullet gets the new pointer first, since installShape() frees the old shape.
    cs.object->setCollisionShape(shape.get());
    installShape(cs, std::move(shape));
    wakeTouching(cs.object.get(), true);
    // The shape's centre scales with the object, so a change of size can shift the shape as well.
    placeOwnObject(cs);
    return true;
}

btTransform PhysicsWorld::Impl::shapeWorldPose(const PhysicsColliderState& cs) const {
    const Transform& t = cs.component->transform();
    glm::quat rotation = t.rotation();
    // The centre is scaled, then turned. With centre (1, 0, 0), scale 2 and a quarter turn about
    // y, the offset is (0, 0, -2). The scale is not in the returned pose, as the shape already
    // contains it.
    glm::vec3 center = rotation * (cs.component->shapeCenter() * t.lossyScale());
    return btTransform(toBt(rotation), toBt(t.position() + center));
}

// Builds the body's shape from its children and puts the body back into the world, which it must
// have left. One part is used directly, several go into a compound, and none leaves the shared
// empty shape, so the body still moves.
void PhysicsWorld::Impl::rebuildBody(PhysicsBodyState& bs) {
    bs.rebuild = false;
    bs.reshape = false;
    btRigidBody& rb = *bs.body;
    assert(!bs.inWorld && "a body is rebuilt out of the world");
    const Transform& t = bs.component->transform();
    btTransform objectWorld(toBt(t.rotation()), toBt(t.position()));
    btTransform toObject = objectWorld.inverse();

    // The parts in the object's frame, first in a flat compound to find the centre of mass.
    btCompoundShape flat(false, static_cast<int>(bs.children.size()));
    std::vector<PhysicsColliderState*> parts;
    std::vector<btScalar> masses;
    float totalVolume = 0.0f;
    bs.minHalfExtent = std::numeric_limits<float>::max();
    for (PhysicsColliderState* cs : bs.children) {
        if (cs->rebuildShape || cs->shape == nullptr) {
            buildShape(*cs);
        }
        cs->rebuildObject = false;
        cs->placeChild = false;
        // Stays -1 for a child that yields no shape, which shapePose() reads as not being part of
        // the body.
        cs->childIndex = -1;
        cs->friction = cs->component->friction;
        cs->bounciness = cs->component->bounciness;
        cs->layer = cs->component->gameObject().layer();
        if (cs->shape == nullptr) {
            continue;
        }
        flat.addChildShape(toObject * shapeWorldPose(*cs), cs->shape.get());
        parts.push_back(cs);
        masses.push_back(cs->volume);
        totalVolume += cs->volume;
        bs.minHalfExtent = std::min(bs.minHalfExtent, cs->minHalfExtent);
    }

    bs.parts.clear();
    if (parts.empty()) {
        bs.principal = btTransform::getIdentity();
        // A ball of half a unit.
        bs.unitInertia = btVector3(0.1f, 0.1f, 0.1f);
        // Zero makes applySettings() switch continuous collision off. The inertia above is two
        // fifths of the squared radius for unit mass: 0.4 x 0.25 = 0.1.
        bs.minHalfExtent = 0.0f;
        rb.setCollisionShape(&emptyShape);
        bs.compound.reset();
    } else if (parts.size() == 1) {
        // One part is the body's shape itself, the body's frame on the shape's: Bullet gives
        // whole objects a contact margin, but drops a compound part's contact points as soon as
        // its box stops overlapping, which makes resting bodies lose and regain contact.
        PhysicsColliderState* cs = parts.front();
        bs.principal = flat.getChildTransform(0);
        btVector3 inertia;
        cs->shape->calculateLocalInertia(1.0f, inertia);
        bs.unitInertia = inertia.absolute();
        bs.unitInertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
        cs->childIndex = 0;
        bs.parts.push_back(cs);
        rb.setCollisionShape(cs->shape.get());
        bs.compound.reset();
    } else {
        // Mass spreads over the parts by volume; equally when they have none to speak of.
        for (btScalar& m : masses) {
            m = totalVolume > 1e-9f ? m / totalVolume : 1.0f / static_cast<float>(masses.size());
        }
        btVector3 inertia;
        flat.calculatePrincipalAxisTransform(masses.data(), bs.principal, inertia);
        bs.unitInertia = inertia.absolute();
        bs.unitInertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
        // Bullet's tree of parts grows one leaf at a time and degenerates into a list when
        // the leaves come in order along a line, as a drawn stroke's do: add them halving the
        // sequence breadth first, which keeps it balanced.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        btTransform shift = bs.principal.inverse();
        std::vector<std::pair<int, int>> ranges{{0, static_cast<int>(parts.size())}};
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            // Copied out of the list, because the appends below may move its storage. Seven parts
            // start with range 0 to 7 and are added in the order 3, 1, 5, 0, 2, 4, 6.
            auto [lo, hi] = ranges[k];
            if (lo >= hi) {
                continue;
            }
            int mid = lo + (hi - lo) / 2;
            PhysicsColliderState* cs = parts[static_cast<std::size_t>(mid)];
            // bs.parts grows in step with the compound, so a part's index is the same in both;
            // colliderAt() looks parts up by Bullet's child index.
            cs->childIndex = compound->getNumChildShapes();
            compound->addChildShape(shift * flat.getChildTransform(mid), cs->shape.get());
            bs.parts.push_back(cs);
            ranges.emplace_back(lo, mid);
            ranges.emplace_back(mid + 1, hi);
        }
        // The body is pointed at the new compound before the assignment below frees the old one.
        rb.setCollisionShape(compound.get());
        bs.compound = std::move(compound);
    }
    btTransform pose = objectWorld * bs.principal;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    auto first = std::find_if(bs.children.begin(), bs.children.end(),
                              [](const PhysicsColliderState* cs) { return cs->shape != nullptr; });
    if (first != bs.children.end()) {
        rb.setFriction((*first)->friction);
        rb.setRestitution((*first)->bounciness);
    }
    // Must come before the body is added, because Bullet sorts bodies by their static and
    // kinematic flags at that moment.
    applySettings(bs);
    world->addRigidBody(&rb, kObjectGroup, kObjectMask);
    bs.inWorld = true;
    if (!bs.kinematic()) {
        rb.activate(true);
    }
    bs.teleport = false;
    bs.chain.reset();
    bs.chain.poll(t, nullptr);
}

// Gives a fixed collider or a trigger its own static Bullet object, reusing the old one if there
// is one. Without a shape it stays out of the world until a later change brings one.
void PhysicsWorld::Impl::rebuildOwnObject(PhysicsColliderState& cs) {
    assert(!cs.objectInWorld && "an own object is rebuilt out of the world");
    cs.rebuildObject = false;
    cs.placeObject = false;
    if (cs.rebuildShape || cs.shape == nullptr) {
        buildShape(cs);
    }
    Collider& c = *cs.component;
    cs.friction = c.friction;
    cs.bounciness = c.bounciness;
    cs.layer = c.gameObject().layer();
    cs.childIndex = -1;
    if (cs.shape == nullptr) {
        return;
    }
    if (cs.object == nullptr) {
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setUserPointer(&cs);
        cs.object->setUserIndex(kColliderObject);
    }
    btCollisionObject& o = *cs.object;
    o.setCollisionShape(cs.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (cs.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    o.setCollisionFlags(flags);
    o.setFriction(cs.friction);
    o.setRestitution(cs.bounciness);
    btTransform pose = shapeWorldPose(cs);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    // Fixed solid geometry sleeps like Bullet's own static bodies, so resting bodies on it are
    // left alone; triggers stay awake to notice sleeping bodies entering through others.
    o.forceActivationState(cs.trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    world->addCollisionObject(&o, kObjectGroup, kObjectMask);
    cs.objectInWorld = true;
}

void PhysicsWorld::Impl::applySettings(PhysicsBodyState& bs) {
    Rigidbody& r = *bs.component;
    btRigidBody& rb = *bs.body;
    BodySettings s = settingsOf(r);
    bs.applied = s;
    // Read before setMassProps(), which marks a body of zero mass as static; writing the flags
    // from this copy drops the mark it adds to a kinematic body.
    int flags = rb.getCollisionFlags();
    if (s.isKinematic) {
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet takes a mass of zero to mean immovable, so a dynamic body keeps at least a tiny
        // one. Inertia grows with mass: 0.1 per unit becomes 1 at mass 10.
        float mass = std::max(s.mass, 1e-7f);
        rb.setMassProps(mass, bs.unitInertia * mass);
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Left over from a kinematic phase, this state would keep the now dynamic body from
        // falling asleep.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) {
            rb.forceActivationState(ACTIVE_TAG);
        }
    }
    // setMassProps() sets the inertia in the body's own axes; this carries it over to world axes
    // at the current rotation.
    rb.updateInertiaTensor();
    rb.setDamping(dampingFor(s.drag), dampingFor(s.angularDrag));
    int bodyFlags = rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (s.useGravity) {
        rb.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world->getGravity());
    } else {
        // With the flag, a later change of the world's gravity leaves this body alone.
        rb.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    btVector3 linear = linearFactorFor(s.constraints);
    btVector3 angular = angularFactorFor(s.constraints);
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    // The factors act on later forces and impulses, so speed already held along a frozen axis is
    // removed here: (3, 2, 0) with factor (1, 0, 1) becomes (3, 0, 0).
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    if (s.continuousCollision && bs.minHalfExtent > 0.0f) {
        // A body with a smallest half extent of 0.5 is swept when it moves more than 0.5 in one
        // step, using a sphere of radius 0.2. Zero for both switches the sweep off.
        rb.setCcdMotionThreshold(bs.minHalfExtent);
        rb.setCcdSweptSphereRadius(bs.minHalfExtent * 0.4f);
    } else {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
    }
    rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

void PhysicsWorld::Impl::placeAll() {
    if (!placementDirty) {
        return;
    }
    placementDirty = false;
    for (auto& bs : bodies) {
        if (!bs->inWorld) {
            continue;
        }
        bool childMoved =
            std::any_of(bs->parts.begin(), bs->parts.end(),
                        [](const PhysicsColliderState* cs) { return cs->placeChild; });
        if (!childMoved && !bs->teleport) {
            continue;
        }
        btRigidBody& rb = *bs->body;
        const std::optional<Box> before = boxOf(rb);
        const Transform& t = bs->component->transform();
        btTransform objectWorld(toBt(t.rotation()), toBt(t.position()));
        if (childMoved) {
            wakeTouching(&rb, true);
        }
        if (childMoved && bs->compound == nullptr) {
            // The body's frame is its one part's: the part moved, so the body does.
            PhysicsColliderState& part = *bs->parts.front();
            part.placeChild = false;
            // Solved so that the object's pose times principal is again the part's world pose. The
            // teleport flag then makes the block below write that pose.
            bs->principal = objectWorld.inverse() * shapeWorldPose(part);
            bs->teleport = true;
        } else if (childMoved) {
            // Moved parts keep the centre of mass where the last rebuild put it.
            btTransform toBody = (objectWorld * bs->principal).inverse();
            for (PhysicsColliderState* cs : bs->parts) {
                if (cs->placeChild) {
                    cs->placeChild = false;
                    bs->compound->updateChildTransform(cs->childIndex, toBody * shapeWorldPose(*cs),
                                                       false);
                }
            }
            bs->compound->recalculateLocalAabb();
        }
        if (bs->teleport) {
            bs->teleport = false;
            btTransform pose = objectWorld * bs->principal;
            // Neighbours are woken before the move, or a body asleep on this one would stay in the
            // air where its support had been.
            wakeTouching(&rb);
            rb.setWorldTransform(pose);
            // Set for kinematic bodies too, unlike in applyMoves(): a pose changed through the
            // transform is a jump and gives the body no velocity to push with.
            rb.setInterpolationWorldTransform(pose);
            if (!bs->kinematic()) {
                rb.activate(true);
            }
        }
        world->updateSingleAabb(&rb);
        noteMove(rb, before);
    }
    for (auto& cs : colliders) {
        if (cs->placeObject && cs->objectInWorld) {
            placeOwnObject(*cs);
        }
        // Cleared even for an object outside the world, since rebuildOwnObject() reads the current
        // transform when it puts the object in.
        cs->placeObject = false;
    }
}

void PhysicsWorld::Impl::placeOwnObject(PhysicsColliderState& cs) {
    btCollisionObject& o = *cs.object;
    // Triggers hold nothing up, so moving one leaves sleeping bodies alone. pullPoses() also comes
    // here for triggers carried by a body.
    if (!cs.trigger) {
        wakeTouching(&o);
    }
    const std::optional<Box> before = boxOf(o);
    btTransform pose = shapeWorldPose(cs);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    world->updateSingleAabb(&o);
    noteMove(o, before);
}

void PhysicsWorld::Impl::wakeTouching(const btCollisionObject* object, bool forgetPoints) {
    btDispatcher* d = world->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        // A manifold without points belongs to a pair that is merely near, and such neighbours may
        // sleep on.
        if (m->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* other = m->getBody0() == object   ? m->getBody1()
                                         : m->getBody1() == object ? m->getBody0()
                                                                   : nullptr;
        if (other == nullptr) {
            continue;
        }
        // Points are kept in the objects' frames: after a shape changed under them they would
        // hold the body where the old shape touched.
        if (forgetPoints) {
            m->clearManifold();
        }
        // The cast gives null for plain collision objects, and activate() without force leaves
        // static and kinematic bodies as they are.
        if (auto* rb = btRigidBody::upcast(const_cast<btCollisionObject*>(other))) {
            rb->activate();
        }
    }
}

// Gives the pose Bullet holds for the shape, not one worked out from the transform, and false when
// the shape is not in the world.
bool PhysicsWorld::Impl::shapePose(const PhysicsColliderState& cs, btTransform& pose) const {
    if (cs.dead || cs.shape == nullptr) {
        return false;
    }
    if (cs.ownObject()) {
        if (!cs.objectInWorld) {
            return false;
        }
        pose = cs.object->getWorldTransform();
        return true;
    }
    if (!cs.owner->inWorld || cs.childIndex < 0) {
        return false;
    }
    pose = cs.owner->body->getWorldTransform();
    // A lone part shares the body's frame, so just the parts of a compound need their child
    // transform added.
    if (cs.owner->compound != nullptr) {
        pose = pose * cs.owner->compound->getChildTransform(cs.childIndex);
    }
    return true;
}

// Bullet forgets a compound part's contact points as soon as the part's box stops overlapping
// the other shape, so a pair that touched and has no points left is measured: within Bullet's
// breaking distance it is still in contact, as a pair of whole objects would be.
bool PhysicsWorld::Impl::stillNear(ContactPair& pair) const {
    btTransform poseA;
    btTransform poseB;
    // The distance test below works on convex shapes, and its casts rely on this check. A pair
    // with any other shape is not kept once its points are gone.
    if (!shapePose(*pair.a, poseA) || !shapePose(*pair.b, poseB) || !pair.a->shape->isConvex() ||
        !pair.b->shape->isConvex()) {
        return false;
    }
    // Only a pair Bullet would still look at, of the same kind as before.
    auto objectOf = [](const PhysicsColliderState& cs) -> const btCollisionObject* {
        return cs.ownObject() ? cs.object.get() : cs.owner->body.get();
    };
    if (pair.trigger != (pair.a->trigger || pair.b->trigger) ||
        (anyIgnored && !layersCollide(pair.a->layer, pair.b->layer)) ||
        !pairAllowed(objectOf(*pair.a), objectOf(*pair.b))) {
        return false;
    }
    btVoronoiSimplexSolver simplex;
    // Lets the detector report a depth for overlapping shapes, which comes out as a negative
    // distance and so passes the threshold test.
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(pair.a->shape.get()),
                          static_cast<const btConvexShape*>(pair.b->shape.get()), &simplex,
                          &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector closest;
    gjk.getClosestPoints(input, closest, nullptr);
    if (!closest.m_hasResult || closest.m_distance > gContactBreakingThreshold) {
        return false;
    }
    btVector3 onB = closest.m_pointInWorld;
    btVector3 normal = closest.m_normalOnBInWorld;
    // One fresh point replaces those of the earlier step. With onB at height 1, the normal up and
    // a distance of 0.01, the point on A lies at 1.01 and the separation is 0.01.
    pair.points.assign(1, {onB + normal * closest.m_distance, onB, normal, closest.m_distance});
    return true;
}

}  // namespace glintmoor
