/*
 * Sets up a Bullet world and decides which of its objects may meet, tracks which regions queries
 * could see differently, and works out poses for drawing between steps. Construction installs the
 * collision callbacks and registers a hook through which the engine drives each step; destruction
 * undoes both. A pair of objects passes through up to three gates: the broadphase filter looks at
 * bodies and triggers, the dispatcher at layers of single-shape objects, and the child callback at
 * layers inside compounds. The two layer gates share the ignore masks and their anyIgnored
 * shortcut. Changes to what queries can meet are numbered by one growing revision, which watchers
 * compare with the one they last saw.
 */
#include "engine/physics/PhysicsWorldImpl.h"

// The world: its Bullet objects and their hooks, gravity, layer rules and the step hook.

namespace glintmoor {

namespace {

// Bullet's child-pair callbacks are plain function pointers with no context argument, so they
// reach the layer masks through this. The newest world takes it over in its constructor.
PhysicsWorld::Impl* gActive = nullptr;

// Colliders inside compounds carry their own layers; Bullet asks about each pair of children.
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    if (gActive == nullptr || !gActive->anyIgnored) {
        return true;
    }
    // The shape's user pointer is read as its collider state, so whatever sets it must store that
    // type; a shape without one collides with everything.
    auto* ca = static_cast<const PhysicsColliderState*>(a->getUserPointer());
    auto* cb = static_cast<const PhysicsColliderState*>(b->getUserPointer());
    if (ca == nullptr || cb == nullptr) {
        return true;
    }
    return gActive->layersCollide(ca->layer, cb->layer);
}

class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, const PhysicsWorld::Impl& world)
        : btCollisionDispatcher(configuration), world_(world) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Bullet's own answer comes first, since it turns down pairs in which both objects are
        // inactive.
        if (!btCollisionDispatcher::needsCollision(a, b)) {
            return false;
        }
        if (!world_.anyIgnored) {
            return true;
        }
        // Pairs with a compound are filtered part by part (childPairAllowed).
        const PhysicsColliderState* ca = sideOf(a).single();
        // single() gives null for a compound body, and the pair is then let through here: refusing
        // it whole would also drop children whose layers do collide.
        const PhysicsColliderState* cb = sideOf(b).single();
        return ca == nullptr || cb == nullptr || world_.layersCollide(ca->layer, cb->layer);
    }

private:
    const PhysicsWorld::Impl& world_;
};

// Bullet asks when two boxes start to overlap and then keeps the pair while they do. pairAllowed
// therefore leaves layers out, so that a changed layer rule needs no new pairing.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return world_.pairAllowed(static_cast<const btCollisionObject*>(a->m_clientObject),
                                  static_cast<const btCollisionObject*>(b->m_clientObject));
    }

private:
    const PhysicsWorld::Impl& world_;
};

// Snapshots the velocities the step's contacts meet. Bullet adds this step's gravity and forces
// inside the solver, so they are added here the same way.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Bullet calls this once the step's contacts are found. The loop has to run before the base
    // call, which changes the velocities by solving. For a resting body of mass 2 under the
    // default gravity, a 0.02 s step gives -19.62 * 0.5 * 0.02 = -0.1962 vertically.
    void solveConstraints(btContactSolverInfo& info) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            if (rb->getUserIndex() == kBodyObject) {
                btVector3 v = rb->getLinearVelocity() +
                              rb->getTotalForce() * rb->getInvMass() * info.m_timeStep;
                static_cast<PhysicsBodyState*>(rb->getUserPointer())->impactVelocity = toGlm(v);
            }
        }
        btDiscreteDynamicsWorld::solveConstraints(info);
    }
};

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& physics) : owner(physics) {
    dispatcher = std::make_unique<Dispatcher>(&configuration, *this);
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);
    world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    filter = std::make_unique<PairFilter>(*this);
    // The pair cache keeps a bare pointer, so the filter is owned by this object and has to live
    // as long as the cache uses it.
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // These callbacks are globals shared by the whole process; the old values are kept so the
    // destructor can put them back.
    previousFriction = gCalculateCombinedFrictionCallback;
    previousRestitution = gCalculateCombinedRestitutionCallback;
    previousChildPair = gCompoundChildShapePairCallback;
    previousChildChildPair = gCompoundCompoundChildShapePairCallback;
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    gCompoundChildShapePairCallback = childPairAllowed;
    gCompoundCompoundChildShapePairCallback = childPairAllowed;
    gActive = this;
}

// Objects leave Bullet before they are freed, because the world holds bare pointers to them.
// Components may outlive the world, so their state_ is cleared rather than left dangling.
PhysicsWorld::Impl::~Impl() {
    for (auto& bs : bodies) {
        if (bs->inWorld) {
            world->removeRigidBody(bs->body.get());
        }
        if (bs->component != nullptr) {
            bs->component->state_ = nullptr;
        }
    }
    for (auto& cs : colliders) {
        if (cs->objectInWorld) {
            world->removeCollisionObject(cs->object.get());
        }
        if (cs->component != nullptr) {
            cs->component->state_ = nullptr;
        }
    }
    bodies.clear();
    colliders.clear();
    gCalculateCombinedFrictionCallback = previousFriction;
    gCalculateCombinedRestitutionCallback = previousRestitution;
    gCompoundChildShapePairCallback = previousChildPair;
    gCompoundCompoundChildShapePairCallback = previousChildChildPair;
    // A world built later may have taken the pointer over; it must then stay as it is.
    if (gActive == this) {
        gActive = nullptr;
    }
}

bool PhysicsWorld::Impl::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    Side sa = sideOf(a);
    Side sb = sideOf(b);
    // An object that is neither a body nor a collider of ours has no rules here and may pair with
    // anything.
    if ((sa.body == nullptr && sa.collider == nullptr) ||
        (sb.body == nullptr && sb.collider == nullptr)) {
        return true;
    }
    PhysicsBodyState* ba = sa.logicalBody();
    PhysicsBodyState* bb = sb.logicalBody();
    // Keeps a body from meeting its own triggers, and two triggers of one body from meeting each
    // other.
    if (ba != nullptr && ba == bb) {
        return false;
    }
    if (sa.isTrigger() || sb.isTrigger()) {
        // A trigger reports what moves: a body, kinematic or not, on one side at least.
        return ba != nullptr || bb != nullptr;
    }
    // A body without solid parts has nothing to touch with. This comes after the trigger test, so
    // such a body can still pair with a trigger.
    if ((sa.body != nullptr && sa.body->parts.empty()) ||
        (sb.body != nullptr && sb.body->parts.empty())) {
        return false;
    }
    // At least one side must be able to respond: two kinematic bodies, or a kinematic body and a
    // fixed collider, make no pair.
    bool dynamicA = ba != nullptr && !ba->kinematic();
    bool dynamicB = bb != nullptr && !bb->kinematic();
    return dynamicA || dynamicB;
}

// ---- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    hookId_ = Engine::current().addHook(hookPlace, [this](float delta) { impl_->step(delta); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures this object, so it must go first; with no current engine there is nothing
    // to remove it from.
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeHook(hookId_);
    }
}

PhysicsWorld& PhysicsWorld::current() {
    return Engine::current().service<PhysicsWorld>();
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->world->getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    impl_->world->setGravity(toBt(gravity));
    // Bodies not yet in Bullet take it when they are added; sleeping ones must notice it.
    for (auto& bs : impl_->bodies) {
        if (bs->inWorld && bs->applied.useGravity && !bs->kinematic()) {
            bs->body->activate(true);
        }
    }
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    assert(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32);
    auto a = static_cast<std::size_t>(layerA);
    auto b = static_cast<std::size_t>(layerB);
    if (ignore) {
        // The rule is stored from both sides, so layersCollide gives the same answer in either
        // order. Ignoring layers 3 and 5 sets bit 5 in ignore[3] and bit 3 in ignore[5].
        impl_->ignore[a] |= 1u << b;
        impl_->ignore[b] |= 1u << a;
    } else {
        impl_->ignore[a] &= ~(1u << b);
        impl_->ignore[b] &= ~(1u << a);
    }
    // Recounted over all masks, since allowing one pair again says nothing about the others.
    impl_->anyIgnored = std::any_of(std::begin(impl_->ignore), std::end(impl_->ignore),
                                    [](std::uint32_t bits) { return bits != 0; });
    // Pairs Bullet already works on keep their contact points: let it start them afresh.
    btCollisionObjectArray& objects = impl_->world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle()) {
            impl_->world->getPairCache()->cleanProxyFromPairs(proxy, impl_->dispatcher.get());
        }
        // Without waking, a sleeping body would stay at rest on something it no longer collides
        // with, as pairs of inactive objects are skipped.
        objects[i]->activate();
    }
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
    assert(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32);
    return !impl_->layersCollide(layerA, layerB);
}

void PhysicsWorld::setQueriesHitTriggers(bool hit) {
    if (hit != queriesHitTriggers_) {
        // The setting alters what any query may return wherever it looks, so no box can bound it.
        // Setting the same value again leaves watchers' answers valid.
        queriesHitTriggers_ = hit;
        impl_->changeEverywhere();
    }
}

std::uint64_t PhysicsWorld::queryRevision() {
    impl_->sync();
    return impl_->revision;
}

bool PhysicsWorld::queriesChangedSince(std::uint64_t revision, const glm::vec3& lo,
                                       const glm::vec3& hi) const {
    return impl_->changedSince(revision, toBt(lo), toBt(hi));
}

std::optional<PhysicsWorld::Impl::Box> PhysicsWorld::Impl::boxOf(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return std::nullopt;
    }
    return Box{proxy->m_aabbMin, proxy->m_aabbMax};
}

void PhysicsWorld::Impl::noteMove(const btCollisionObject& object,
                                  const std::optional<Box>& before) {
    std::optional<Box> after = boxOf(object);
    // Without a box on both sides, as when the object is not in the broadphase, the region is
    // unknown and the change counts everywhere.
    if (!before || !after) {
        changeEverywhere();
        return;
    }
    // The union of both boxes covers the path between them: a box moved from x 0..1 to 5..6 is
    // listed as 0..6. It may report too much, which costs a watcher only a repeated query.
    btVector3 lo = before->lo;
    btVector3 hi = before->hi;
    lo.setMin(after->lo);
    hi.setMax(after->hi);
    // Watchers ask every frame; a few steps of moves are plenty to keep.
    constexpr std::size_t kKept = 1024;
    if (queryChanges.size() >= kKept) {
        const auto drop = queryChanges.begin() + kKept / 2;
        // Read before the erase, which invalidates the iterator. With revisions 1 to 1024 listed,
        // the first 512 go and this becomes 512: a watcher at 512 can still use the list, one at
        // 511 is told to look again.
        forgottenUpTo = std::prev(drop)->revision;
        queryChanges.erase(queryChanges.begin(), drop);
    }
    queryChanges.push_back({++revision, lo, hi});
}

bool PhysicsWorld::Impl::changedSince(std::uint64_t since, const btVector3& lo,
                                      const btVector3& hi) const {
    if (since < forgottenUpTo || since < changedEverywhere) {
        return true;
    }
    // Revisions rise along the list, so walking from the newest can stop at the first one already
    // seen. With entries 9, 11 and 12 and a watcher at 10, only 12 and 11 are tested.
    for (auto it = queryChanges.rbegin(); it != queryChanges.rend() && it->revision > since; ++it) {
        if (it->lo.x() <= hi.x() && lo.x() <= it->hi.x() && it->lo.y() <= hi.y() &&
            lo.y() <= it->hi.y() && it->lo.z() <= hi.z() && lo.z() <= it->hi.z()) {
            return true;
        }
    }
    return false;
}

void PhysicsWorld::step(float delta) {
    impl_->step(delta);
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

bool PhysicsWorld::drawnPose(const Rigidbody& body, float fraction, glm::vec3& position,
                             glm::quat& rotation) const {
    const PhysicsBodyState* bs = body.state_;
    // Steps count from 1, so a posedStep of 0 means no poses were recorded; without that test it
    // would match a stepCount of 0 before the first step.
    if (bs == nullptr || !body.interpolation || !bs->inWorld || bs->posedStep == 0 ||
        bs->posedStep != impl_->stepCount) {
        return false;
    }
    const Transform& t = body.transform();
    // An exact comparison: any write since the step that changed the pose makes the recorded pair
    // stale, and blending would draw the body away from where it was put.
    if (t.position() != bs->toPosition || t.rotation() != bs->toRotation) {
        return false;
    }
    // Clamped so the pose stays between the two ends and is not extrapolated. From x = 2 to x = 4,
    // a fraction of 0.25 gives 2.5 and one of 1.3 gives 4.
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    position = glm::mix(bs->fromPosition, bs->toPosition, f);
    rotation = glm::slerp(bs->fromRotation, bs->toRotation, f);
    return true;
}

void PhysicsWorld::drawnBodies(float fraction, std::vector<DrawnBody>& out) const {
    out.clear();
    for (const auto& bs : impl_->bodies) {
        glm::vec3 position;
        glm::quat rotation;
        // The order matters: removed bodies have a null component, and position and rotation hold
        // values only once drawnPose has returned true. Bodies whose drawn pose equals their real
        // one, such as those at rest, are left out.
        if (bs->component != nullptr && drawnPose(*bs->component, fraction, position, rotation) &&
            (position != bs->toPosition || rotation != bs->toRotation)) {
            out.push_back({&bs->component->transform(), position, rotation});
        }
    }
}

std::size_t PhysicsWorld::collisionObjectCount() const {
    return static_cast<std::size_t>(impl_->world->getNumCollisionObjects());
}

std::size_t PhysicsWorld::transformChainsChecked() const {
    return impl_->chainsPolled;
}

}  // namespace glintmoor
