#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace glintmoor {

namespace {

btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Body userIndex values, telling what a Bullet object's user pointer is.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

// Every object's mask includes the query group; queries filter by layer themselves.
constexpr int kObjectGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kQueryGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kObjectMask = btBroadphaseProxy::AllFilter;

// A new contact needs the two shapes to meet after the step (allowing for rounding); one that
// exists already lasts while Bullet keeps its points, that is within its breaking threshold, so
// a resting body does not flicker in and out of contact.
constexpr float kTouchSlop = 1e-3f;

// Bullet's default sleeping speeds (0.8 units a second) would freeze slow slides; these are close
// to the engine-style energy threshold.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

float clampDistance(float maxDistance) {
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        return 0.0f;
    }
    return std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
}

// Engine-style linear drag removes drag·dt of the velocity each step; Bullet's damping d keeps
// (1 - d)^dt, so d is what a whole second of steps at 0.02 s removes.
float dampingFor(float drag) {
    if (!(drag > 0.0f)) {
        return 0.0f;
    }
    float dt = Engine::kFixedDeltaTime;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Remembers the local poses along a chain of transforms so a later walk can tell what the game
// side changed: a move, a rescale, or a new parent somewhere along the chain.
class ChainWatch {
public:
    enum : unsigned { kMoved = 1, kScaled = 2, kReparented = 4 };

    // Walks from `from` up to `stop` (exclusive; null walks to the root).
    unsigned poll(const Transform& from, const Transform* stop) {
        unsigned changes = 0;
        std::size_t i = 0;
        for (const Transform* t = &from; t != stop; t = t->parent()) {
            if (t == nullptr) {
                // Left the subtree of `stop`.
                changes |= kReparented;
                break;
            }
            if (i == entries_.size()) {
                entries_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
                changes |= kMoved | kScaled | kReparented;
            } else {
                Entry& e = entries_[i];
                if (e.transform != t) {
                    e = {t, t->localPosition(), t->localRotation(), t->localScale()};
                    changes |= kMoved | kScaled | kReparented;
                } else {
                    if (e.position != t->localPosition() || e.rotation != t->localRotation()) {
                        e.position = t->localPosition();
                        e.rotation = t->localRotation();
                        changes |= kMoved;
                    }
                    if (e.scale != t->localScale()) {
                        e.scale = t->localScale();
                        changes |= kScaled;
                    }
                }
            }
            ++i;
        }
        if (i != entries_.size()) {
            entries_.resize(i);
            changes |= kReparented;
        }
        return changes;
    }

    void reset() { entries_.clear(); }

private:
    struct Entry {
        const Transform* transform;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Entry> entries_;
};

struct BodySettings {
    float mass = -1.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool continuousCollision = false;
    int constraints = -1;

    bool operator==(const BodySettings&) const = default;
};

BodySettings settingsOf(const Rigidbody& body) {
    return {body.mass,       body.drag,        body.angularDrag,
            body.useGravity, body.isKinematic, body.continuousCollision,
            body.constraints};
}

btVector3 linearFactorFor(int constraints) {
    return {(constraints & RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 angularFactorFor(int constraints) {
    return {(constraints & RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace

// What the world keeps for one enabled collider.
struct PhysicsColliderState {
    Collider* component = nullptr;  // null once removed
    PhysicsBodyState* owner = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Fixed colliders and triggers are Bullet objects of their own; solid colliders of a body are
    // children of its compound shape.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    bool trigger = false;
    int layer = 0;
    float friction = 0.0f;
    float bounciness = 0.0f;
    std::vector<float> shapeKey;
    ChainWatch chain;
    int childIndex = -1;
    float volume = 0.0f;
    float minHalfExtent = 0.0f;

    bool dead = false;
    bool resolve = true;        // find the owning body again
    bool rebuildShape = true;   // the shape's numbers or scale changed
    bool rebuildObject = true;  // joined a body, or its own object must be made afresh
    bool placeObject = false;   // own object moved
    bool placeChild = false;    // moved inside its body

    bool ownObject() const { return owner == nullptr || trigger; }
};

// What the world keeps for one enabled body.
struct PhysicsBodyState {
    Rigidbody* component = nullptr;  // null once removed
    std::unique_ptr<btRigidBody> body;
    // Null when the body has a single part, whose shape is then the body's own.
    std::unique_ptr<btCompoundShape> compound;
    // The solid colliders that belong to it, and those of them in the compound, in child order.
    std::vector<PhysicsColliderState*> children;
    std::vector<PhysicsColliderState*> parts;
    // The centre-of-mass frame in the object's frame: Bullet's pose is the object's times this.
    btTransform principal = btTransform::getIdentity();
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};
    float minHalfExtent = 0.0f;
    ChainWatch chain;
    BodySettings applied;
    bool inWorld = false;
    bool dead = false;
    bool rebuild = true;   // parts joined or left, or it turned kinematic or back
    bool reshape = false;  // only the parts' shapes changed
    bool teleport = false;
    bool pulled = false;
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    // Velocity as the step's contacts met it: after gravity and forces, before solving.
    glm::vec3 impactVelocity{0.0f};

    bool kinematic() const { return applied.isKinematic; }
};

namespace {

// Which of our states a Bullet object stands for.
struct Side {
    PhysicsBodyState* body = nullptr;          // a body's compound object
    PhysicsColliderState* collider = nullptr;  // a fixed collider or a trigger

    PhysicsBodyState* logicalBody() const {
        return body != nullptr ? body : (collider != nullptr ? collider->owner : nullptr);
    }
    bool isTrigger() const { return collider != nullptr && collider->trigger; }
    // The one collider the object stands for, if it is not a compound.
    const PhysicsColliderState* single() const {
        if (collider != nullptr) {
            return collider;
        }
        return body != nullptr && body->compound == nullptr && body->parts.size() == 1
                   ? body->parts.front()
                   : nullptr;
    }
};

Side sideOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case kBodyObject:
            return {static_cast<PhysicsBodyState*>(object->getUserPointer()), nullptr};
        case kColliderObject:
            return {nullptr, static_cast<PhysicsColliderState*>(object->getUserPointer())};
        default:
            return {};
    }
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& physics);
    ~Impl();

    // Who may touch whom, decided when Bullet first pairs two objects.
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool layersCollide(int a, int b) const {
        return (ignore[static_cast<std::size_t>(a & 31)] >> (b & 31) & 1u) == 0;
    }

    void sync();
    void pollCollider(PhysicsColliderState& cs);
    void pollBody(PhysicsBodyState& bs);
    void rebuildStructure();
    PhysicsBodyState* findOwner(const PhysicsColliderState& cs) const;
    void buildShape(PhysicsColliderState& cs);
    void installShape(PhysicsColliderState& cs, std::unique_ptr<btCollisionShape> shape);
    std::unique_ptr<btCollisionShape> freshShapeOfSameKind(const PhysicsColliderState& cs) const;
    void markReshape(PhysicsColliderState& cs);
    void applyMaterial(PhysicsColliderState& cs);
    void forgetPairs(btCollisionObject* object);
    bool reshapeBody(PhysicsBodyState& bs);
    bool reshapeOwnObject(PhysicsColliderState& cs);
    void rebuildBody(PhysicsBodyState& bs);
    void rebuildOwnObject(PhysicsColliderState& cs);
    void applySettings(PhysicsBodyState& bs);
    void placeAll();
    void placeOwnObject(PhysicsColliderState& cs);
    void wakeTouching(const btCollisionObject* object, bool forgetPoints = false);
    bool shapePose(const PhysicsColliderState& cs, btTransform& pose) const;
    btTransform shapeWorldPose(const PhysicsColliderState& cs) const;
    btTransform objectPose(const PhysicsBodyState& bs) const {
        return bs.body->getWorldTransform() * bs.principal.inverse();
    }

    void step(float delta);
    void applyMoves();
    void pullPoses();
    void collectContacts();
    void deliver();
    void applyDeferred();

    PhysicsColliderState* colliderAt(const btCollisionObject* object, int childIndex) const;
    bool queryMayHit(const btCollisionObject* object) const;
    bool queryAccepts(const PhysicsColliderState* cs, int layerMask) const;
    RaycastHit makeHit(const PhysicsColliderState& cs, const btVector3& point,
                       const btVector3& normal, float distance) const;

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<PhysicsBodyState>> bodies;
    std::vector<std::unique_ptr<PhysicsColliderState>> colliders;
    bool structureDirty = false;
    // Some object or part moved on the game side since the last placement.
    bool placementDirty = false;
    std::uint32_t ignore[32] = {};
    bool anyIgnored = false;

    bool delivering = false;
    std::vector<Ref<Component>> deferredAdds;

    struct ContactPair {
        PhysicsColliderState* a;
        PhysicsColliderState* b;
        bool trigger;
        // Post-step points, as Bullet orients them: normal from b towards a.
        struct Point {
            btVector3 onA;
            btVector3 onB;
            btVector3 normalOnB;
            float separation;
        };
        std::vector<Point> points;
    };
    using PairKey = std::pair<const void*, const void*>;
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
        }
    };
    static PairKey keyOf(const void* a, const void* b) {
        return std::less<const void*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
    }
    bool stillNear(ContactPair& pair) const;
    std::vector<ContactPair> contacts;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> contactIndex;

    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        Ref<Collider> a;
        Ref<Collider> b;
        Ref<Rigidbody> bodyA;
        Ref<Rigidbody> bodyB;
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
        std::vector<ContactPair::Point> points;
    };
    std::vector<Event> events;
    std::vector<float> scratchKey;

    CalculateCombinedCallback previousFriction = nullptr;
    CalculateCombinedCallback previousRestitution = nullptr;
    btShapePairCallback previousChildPair = nullptr;
    btShapePairCallback previousChildChildPair = nullptr;
};

namespace {

PhysicsWorld::Impl* gActive = nullptr;

// Colliders inside compounds carry their own layers; Bullet asks about each pair of children.
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    if (gActive == nullptr || !gActive->anyIgnored) {
        return true;
    }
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
        if (!btCollisionDispatcher::needsCollision(a, b)) {
            return false;
        }
        if (!world_.anyIgnored) {
            return true;
        }
        // Pairs with a compound are filtered part by part (childPairAllowed).
        const PhysicsColliderState* ca = sideOf(a).single();
        const PhysicsColliderState* cb = sideOf(b).single();
        return ca == nullptr || cb == nullptr || world_.layersCollide(ca->layer, cb->layer);
    }

private:
    const PhysicsWorld::Impl& world_;
};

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
    world->getPairCache()->setOverlapFilterCallback(filter.get());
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
    if (gActive == this) {
        gActive = nullptr;
    }
}

bool PhysicsWorld::Impl::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    Side sa = sideOf(a);
    Side sb = sideOf(b);
    if ((sa.body == nullptr && sa.collider == nullptr) ||
        (sb.body == nullptr && sb.collider == nullptr)) {
        return true;
    }
    PhysicsBodyState* ba = sa.logicalBody();
    PhysicsBodyState* bb = sb.logicalBody();
    if (ba != nullptr && ba == bb) {
        return false;
    }
    if (sa.isTrigger() || sb.isTrigger()) {
        // A trigger reports what moves: a body, kinematic or not, on one side at least.
        return ba != nullptr || bb != nullptr;
    }
    if ((sa.body != nullptr && sa.body->parts.empty()) ||
        (sb.body != nullptr && sb.body->parts.empty())) {
        return false;
    }
    bool dynamicA = ba != nullptr && !ba->kinematic();
    bool dynamicB = bb != nullptr && !bb->kinematic();
    return dynamicA || dynamicB;
}

// ---- bringing Bullet up to date -----------------------------------------------------------

void PhysicsWorld::Impl::sync() {
    if (delivering) {
        return;
    }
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
    if (c.isTrigger != cs.trigger) {
        cs.resolve = true;
        structureDirty = true;
    }
    scratchKey.clear();
    c.describeShape(scratchKey);
    if (scratchKey != cs.shapeKey) {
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
        if (anyIgnored) {
            forgetPairs(cs.ownObject() ? cs.object.get() : cs.owner->body.get());
        }
    }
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
    unsigned changes = bs.chain.poll(r.transform(), nullptr);
    if (changes & ChainWatch::kScaled) {
        for (PhysicsColliderState* child : bs.children) {
            child->rebuildShape = true;
        }
        bs.reshape = true;
        structureDirty = true;
    }
    if (changes & ChainWatch::kMoved) {
        bs.teleport = true;
        placementDirty = true;
    }
}

PhysicsBodyState* PhysicsWorld::Impl::findOwner(const PhysicsColliderState& cs) const {
    for (const Transform* t = &cs.component->transform(); t != nullptr; t = t->parent()) {
        if (auto* body = t->gameObject().getComponent<Rigidbody>()) {
            if (body->state_ != nullptr && !body->state_->dead) {
                return body->state_;
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::rebuildStructure() {
    structureDirty = false;

    // Bodies that left: their colliders look for a new home.
    for (auto& bs : bodies) {
        if (!bs->dead) {
            continue;
        }
        for (auto& cs : colliders) {
            if (cs->owner == bs.get()) {
                cs->owner = nullptr;
                cs->resolve = true;
                cs->rebuildObject = true;
            }
        }
    }
    // Colliders that left.
    for (auto& cs : colliders) {
        if (cs->dead && cs->owner != nullptr) {
            std::erase(cs->owner->children, cs.get());
            cs->owner->rebuild = true;
            cs->owner = nullptr;
        }
    }
    // Owners.
    for (auto& cs : colliders) {
        if (cs->dead || !cs->resolve) {
            continue;
        }
        cs->resolve = false;
        PhysicsBodyState* newOwner = findOwner(*cs);
        bool newTrigger = cs->component->isTrigger;
        if (newOwner != cs->owner || newTrigger != cs->trigger) {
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
        cs->chain.reset();
        cs->chain.poll(cs->component->transform(),
                       cs->ownObject() ? nullptr : &cs->owner->component->transform());
    }
    for (auto& cs : colliders) {
        if (!cs->dead && !cs->ownObject()) {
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
            wakeTouching(bs->body.get());
            world->removeRigidBody(bs->body.get());
            bs->inWorld = false;
        }
    }
    for (auto& cs : colliders) {
        bool keep = !cs->dead && cs->ownObject() && !cs->rebuildObject;
        if (cs->objectInWorld && !keep) {
            wakeTouching(cs->object.get());
            world->removeCollisionObject(cs->object.get());
            cs->objectInWorld = false;
        }
    }

    // Forget what left, and the contacts it had.
    auto gone = [](const ContactPair& p) { return p.a->dead || p.b->dead; };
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
    cs.volume = 8.0f * half.x() * half.y() * half.z();
    cs.minHalfExtent = std::min({half.x(), half.y(), half.z()});
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::freshShapeOfSameKind(
    const PhysicsColliderState& cs) const {
    auto shape = cs.component->createShape(cs.component->transform().lossyScale());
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
        if (cs.object != nullptr) {
            cs.object->setFriction(cs.friction);
            cs.object->setRestitution(cs.bounciness);
        }
        return;
    }
    // A body takes its first collider's material.
    PhysicsBodyState& bs = *cs.owner;
    auto first = std::find_if(bs.children.begin(), bs.children.end(),
                              [](const PhysicsColliderState* c) { return c->shape != nullptr; });
    if (first != bs.children.end()) {
        bs.body->setFriction((*first)->friction);
        bs.body->setRestitution((*first)->bounciness);
    }
}

void PhysicsWorld::Impl::forgetPairs(btCollisionObject* object) {
    if (object != nullptr && object->getBroadphaseHandle() != nullptr) {
        world->getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher.get());
    }
}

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
        for (std::size_t i = 0; i < bs.parts.size(); ++i) {
            bs.compound->updateChildTransform(bs.parts[i]->childIndex,
                                              shift * flat.getChildTransform(static_cast<int>(i)),
                                              false);
            bs.parts[i]->placeChild = false;
        }
        bs.compound->recalculateLocalAabb();
    }
    bs.unitInertia = inertia.absolute();
    bs.unitInertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    btTransform pose = objectWorld * bs.principal;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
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
    cs.object->setCollisionShape(shape.get());
    installShape(cs, std::move(shape));
    wakeTouching(cs.object.get(), true);
    placeOwnObject(cs);
    return true;
}

btTransform PhysicsWorld::Impl::shapeWorldPose(const PhysicsColliderState& cs) const {
    const Transform& t = cs.component->transform();
    glm::quat rotation = t.rotation();
    glm::vec3 center = rotation * (cs.component->shapeCenter() * t.lossyScale());
    return btTransform(toBt(rotation), toBt(t.position() + center));
}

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
            auto [lo, hi] = ranges[k];
            if (lo >= hi) {
                continue;
            }
            int mid = lo + (hi - lo) / 2;
            PhysicsColliderState* cs = parts[static_cast<std::size_t>(mid)];
            cs->childIndex = compound->getNumChildShapes();
            compound->addChildShape(shift * flat.getChildTransform(mid), cs->shape.get());
            bs.parts.push_back(cs);
            ranges.emplace_back(lo, mid);
            ranges.emplace_back(mid + 1, hi);
        }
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
    int flags = rb.getCollisionFlags();
    if (s.isKinematic) {
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = std::max(s.mass, 1e-7f);
        rb.setMassProps(mass, bs.unitInertia * mass);
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) {
            rb.forceActivationState(ACTIVE_TAG);
        }
    }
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
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    if (s.continuousCollision && bs.minHalfExtent > 0.0f) {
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
        const Transform& t = bs->component->transform();
        btTransform objectWorld(toBt(t.rotation()), toBt(t.position()));
        if (childMoved) {
            wakeTouching(&rb, true);
        }
        if (childMoved && bs->compound == nullptr) {
            // The body's frame is its one part's: the part moved, so the body does.
            PhysicsColliderState& part = *bs->parts.front();
            part.placeChild = false;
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
            wakeTouching(&rb);
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            if (!bs->kinematic()) {
                rb.activate(true);
            }
        }
        world->updateSingleAabb(&rb);
    }
    for (auto& cs : colliders) {
        if (cs->placeObject && cs->objectInWorld) {
            placeOwnObject(*cs);
        }
        cs->placeObject = false;
    }
}

void PhysicsWorld::Impl::placeOwnObject(PhysicsColliderState& cs) {
    btCollisionObject& o = *cs.object;
    if (!cs.trigger) {
        wakeTouching(&o);
    }
    btTransform pose = shapeWorldPose(cs);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    world->updateSingleAabb(&o);
}

void PhysicsWorld::Impl::wakeTouching(const btCollisionObject* object, bool forgetPoints) {
    btDispatcher* d = world->getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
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
        if (auto* rb = btRigidBody::upcast(const_cast<btCollisionObject*>(other))) {
            rb->activate();
        }
    }
}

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
    pair.points.assign(1, {onB + normal * closest.m_distance, onB, normal, closest.m_distance});
    return true;
}

// ---- the step ----------------------------------------------------------------------------

void PhysicsWorld::Impl::step(float delta) {
    assert(!delivering && "the physics step must not run from a contact message");
    sync();
    applyMoves();
    for (auto& bs : bodies) {
        bs->impactVelocity = toGlm(bs->body->getLinearVelocity());
    }
    world->stepSimulation(delta, 0, delta);
    pullPoses();
    collectContacts();
    deliver();
    applyDeferred();
}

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
        btTransform pose = btTransform(rotation, position) * bs->principal;
        rb.setWorldTransform(pose);
        if (bs->kinematic()) {
            // Bullet derives the kinematic body's velocity from this move, so it pushes what it
            // sweeps through; the step leaves its pose alone and it is written back afterwards.
            bs->pulled = true;
        } else {
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        world->updateSingleAabb(&rb);
    }
}

void PhysicsWorld::Impl::pullPoses() {
    for (auto& bs : bodies) {
        if (!bs->inWorld) {
            continue;
        }
        btRigidBody& rb = *bs->body;
        if (!bs->kinematic() && rb.isActive()) {
            bs->pulled = true;
        }
        if (!bs->pulled) {
            continue;
        }
        btTransform pose = objectPose(*bs);
        Transform& t = bs->component->transform();
        t.setPosition(toGlm(pose.getOrigin()));
        t.setRotation(toGlm(pose.getRotation()));
        bs->chain.poll(t, nullptr);
        world->updateSingleAabb(&rb);
    }
    // Triggers ride on their bodies: put them where the bodies went before looking at overlaps.
    for (auto& cs : colliders) {
        if (cs->objectInWorld && cs->owner != nullptr && cs->owner->pulled) {
            placeOwnObject(*cs);
            cs->chain.poll(cs->component->transform(), nullptr);
        }
    }
    for (auto& bs : bodies) {
        bs->pulled = false;
    }
}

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
    std::vector<ContactPair> current;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> currentIndex;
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
            float separation = (onA - onB).dot(normal);
            PairKey key = keyOf(c0, c1);
            auto [it, inserted] = currentIndex.try_emplace(key, current.size());
            if (inserted) {
                current.push_back({c0, c1, c0->trigger || c1->trigger, {}});
            }
            ContactPair& pair = current[it->second];
            if (pair.a == c0) {
                pair.points.push_back({onA, onB, normal, separation});
            } else {
                pair.points.push_back({onB, onA, -normal, separation});
            }
        }
    }

    events.clear();
    std::vector<ContactPair> touching;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> touchingIndex;
    for (ContactPair& pair : current) {
        PairKey key = keyOf(pair.a, pair.b);
        bool was = contactIndex.count(key) != 0;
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
    auto awake = [](const PhysicsBodyState* bs) {
        return bs != nullptr && (bs->kinematic() || bs->body->isActive());
    };
    auto makeEvent = [&](Phase phase, const ContactPair& pair) {
        Event e;
        e.phase = phase;
        e.trigger = pair.trigger;
        e.a = pair.a->component;
        e.b = pair.b->component;
        e.bodyA = pair.a->owner != nullptr ? pair.a->owner->component : nullptr;
        e.bodyB = pair.b->owner != nullptr ? pair.b->owner->component : nullptr;
        e.velocityA = velocityOf(pair.a->owner);
        e.velocityB = velocityOf(pair.b->owner);
        e.points = pair.points;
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
            events.push_back(makeEvent(Phase::Exit, old));
        }
    }
    for (const ContactPair& pair : touching) {
        if (contactIndex.count(keyOf(pair.a, pair.b)) == 0) {
            events.push_back(makeEvent(Phase::Enter, pair));
        } else if (awake(pair.a->owner) || awake(pair.b->owner)) {
            // Nothing changes between sleeping bodies: they get no stay messages.
            events.push_back(makeEvent(Phase::Stay, pair));
        }
    }
    contacts = std::move(touching);
    contactIndex = std::move(touchingIndex);
}

void PhysicsWorld::Impl::deliver() {
    delivering = true;
    auto sendTo = [](GameObject& receiver, const std::function<void(Component&)>& call) {
        if (receiver.isDestroying() || !receiver.activeInHierarchy()) {
            return;
        }
        std::vector<Ref<Component>> targets;
        targets.reserve(receiver.components().size());
        for (const auto& c : receiver.components()) {
            targets.emplace_back(c.get());
        }
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.get();
            if (c != nullptr && !c->isDestroying()) {
                call(*c);
            }
        }
    };
    auto deliverSide = [&](const Event& e, bool sideA) {
        Collider* self = sideA ? e.a.get() : e.b.get();
        Collider* other = sideA ? e.b.get() : e.a.get();
        if (self == nullptr || other == nullptr) {
            return;
        }
        Rigidbody* selfBody = sideA ? e.bodyA.get() : e.bodyB.get();
        Rigidbody* otherBody = sideA ? e.bodyB.get() : e.bodyA.get();
        std::function<void(Component&)> call;
        Collision collision;
        if (e.trigger) {
            switch (e.phase) {
                case Phase::Enter:
                    call = [other](Component& c) { c.onTriggerEnter(*other); };
                    break;
                case Phase::Stay:
                    call = [other](Component& c) { c.onTriggerStay(*other); };
                    break;
                case Phase::Exit:
                    call = [other](Component& c) { c.onTriggerExit(*other); };
                    break;
            }
        } else {
            collision.collider = other;
            collision.rigidbody = otherBody;
            collision.gameObject =
                otherBody != nullptr ? &otherBody->gameObject() : &other->gameObject();
            collision.transform = &collision.gameObject->transform();
            collision.relativeVelocity =
                sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            collision.contacts.reserve(e.points.size());
            for (const auto& p : e.points) {
                ContactPoint cp;
                cp.point = toGlm(sideA ? p.onB : p.onA);
                cp.normal = toGlm(sideA ? p.normalOnB : -p.normalOnB);
                cp.separation = p.separation;
                cp.thisCollider = self;
                cp.otherCollider = other;
                collision.contacts.push_back(cp);
            }
            const Collision* message = &collision;
            switch (e.phase) {
                case Phase::Enter:
                    call = [message](Component& c) { c.onCollisionEnter(*message); };
                    break;
                case Phase::Stay:
                    call = [message](Component& c) { c.onCollisionStay(*message); };
                    break;
                case Phase::Exit:
                    call = [message](Component& c) { c.onCollisionExit(*message); };
                    break;
            }
        }
        GameObject& own = self->gameObject();
        sendTo(own, call);
        // A body hears the contacts of the colliders on its children too.
        if (selfBody != nullptr && &selfBody->gameObject() != &own) {
            sendTo(selfBody->gameObject(), call);
        }
    };
    for (const Event& e : events) {
        deliverSide(e, true);
        deliverSide(e, false);
    }
    events.clear();
    delivering = false;
}

void PhysicsWorld::Impl::applyDeferred() {
    std::vector<Ref<Component>> adds;
    adds.swap(deferredAdds);
    for (const Ref<Component>& ref : adds) {
        Component* c = ref.get();
        if (c == nullptr || c->isDestroying() || !c->isActiveAndEnabled()) {
            continue;
        }
        if (auto* body = dynamic_cast<Rigidbody*>(c); body != nullptr && body->state_ == nullptr) {
            owner.add(*body);
        } else if (auto* collider = dynamic_cast<Collider*>(c);
                   collider != nullptr && collider->state_ == nullptr) {
            owner.add(*collider);
        }
    }
}

// ---- queries -----------------------------------------------------------------------------

bool PhysicsWorld::Impl::queryMayHit(const btCollisionObject* object) const {
    Side side = sideOf(object);
    if (side.body != nullptr) {
        return !side.body->dead;
    }
    if (side.collider != nullptr) {
        return !side.collider->dead && (!side.collider->trigger || owner.queriesHitTriggers_);
    }
    return false;
}

bool PhysicsWorld::Impl::queryAccepts(const PhysicsColliderState* cs, int layerMask) const {
    return cs != nullptr && !cs->dead && cs->component != nullptr &&
           (!cs->trigger || owner.queriesHitTriggers_) &&
           LayerMask::contains(layerMask, cs->component->gameObject().layer());
}

RaycastHit PhysicsWorld::Impl::makeHit(const PhysicsColliderState& cs, const btVector3& point,
                                       const btVector3& normal, float distance) const {
    RaycastHit hit;
    hit.point = toGlm(point);
    hit.normal = toGlm(normal.length2() > 0.0f ? normal.normalized() : normal);
    hit.distance = distance;
    hit.colliderRef = cs.component;
    hit.rigidbodyRef = cs.owner != nullptr ? cs.owner->component : nullptr;
    return hit;
}

namespace {

struct Candidate {
    PhysicsColliderState* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const PhysicsWorld::Impl& world, int layerMask, bool all, const btVector3& from,
                const btVector3& to)
        : world_(world), layerMask_(layerMask), all_(all), from_(from), to_(to) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        // Bullet's default cast against convex shapes is off by up to 0.01 on long rays.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet walks the candidates in tree order, not along the ray: once a hit is known,
        // skip those whose box begins beyond it.
        if (!all_ && !hits.empty() &&
            entryFraction(proxy->m_aabbMin, proxy->m_aabbMax) > m_closestHitFraction) {
            return false;
        }
        return world_.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsColliderState* cs = world_.colliderAt(r.m_collisionObject, child);
        if (!world_.queryAccepts(cs, layerMask_)) {
            return m_closestHitFraction;
        }
        btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        Candidate c{cs, r.m_hitFraction, from_.lerp(to_, r.m_hitFraction), normal};
        if (all_) {
            hits.push_back(c);
            // Keeping the closest fraction where it was lets Bullet report every hit.
            return m_closestHitFraction;
        }
        if (hits.empty() || c.fraction < hits.front().fraction) {
            hits.assign(1, c);
        }
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    std::vector<Candidate> hits;

private:
    // Where along the ray (0 at its start, 1 at its end) it enters the box.
    float entryFraction(const btVector3& lo, const btVector3& hi) const {
        btVector3 d = to_ - from_;
        float enter = 0.0f;
        float leave = 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (from_[i] < lo[i] || from_[i] > hi[i]) {
                    return 2.0f;
                }
                continue;
            }
            float a = (lo[i] - from_[i]) / d[i];
            float b = (hi[i] - from_[i]) / d[i];
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        }
        return enter <= leave ? enter : 2.0f;
    }

    const PhysicsWorld::Impl& world_;
    int layerMask_;
    bool all_;
    btVector3 from_;
    btVector3 to_;
};

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld::Impl& world, int layerMask)
        : world_(world), layerMask_(layerMask) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsColliderState* cs = world_.colliderAt(r.m_hitCollisionObject, child);
        if (world_.queryAccepts(cs, layerMask_)) {
            btVector3 normal =
                normalInWorld
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({cs, r.m_hitFraction, r.m_hitPointLocal, normal});
        }
        // Every hit, not only the closest.
        return m_closestHitFraction;
    }

    std::vector<Candidate> hits;

private:
    const PhysicsWorld::Impl& world_;
    int layerMask_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const PhysicsWorld::Impl& world, int layerMask, const btCollisionObject& probe)
        : world_(world), layerMask_(layerMask), probe_(probe) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (p.getDistance() > 0.0f) {
            return 0.0f;
        }
        bool probeFirst = w0->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int index = probeFirst ? index1 : index0;
        if (index < 0) {
            index = other->m_index;
        }
        PhysicsColliderState* cs = world_.colliderAt(other->getCollisionObject(), index);
        if (world_.queryAccepts(cs, layerMask_) &&
            std::none_of(hits.begin(), hits.end(),
                         [cs](const Candidate& c) { return c.collider == cs; })) {
            hits.push_back({cs, 0.0f,
                            probeFirst ? p.getPositionWorldOnB() : p.getPositionWorldOnA(),
                            probeFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB});
        }
        return 0.0f;
    }

    std::vector<Candidate> hits;

private:
    const PhysicsWorld::Impl& world_;
    int layerMask_;
    const btCollisionObject& probe_;
};

}  // namespace

// ---- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    hookId_ = Engine::current().addHook(Engine::Hook::PhysicsStep,
                                        [this](float delta) { impl_->step(delta); });
}

PhysicsWorld::~PhysicsWorld() {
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
        impl_->ignore[a] |= 1u << b;
        impl_->ignore[b] |= 1u << a;
    } else {
        impl_->ignore[a] &= ~(1u << b);
        impl_->ignore[b] &= ~(1u << a);
    }
    impl_->anyIgnored = std::any_of(std::begin(impl_->ignore), std::end(impl_->ignore),
                                    [](std::uint32_t bits) { return bits != 0; });
    // Pairs Bullet already works on keep their contact points: let it start them afresh.
    btCollisionObjectArray& objects = impl_->world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle()) {
            impl_->world->getPairCache()->cleanProxyFromPairs(proxy, impl_->dispatcher.get());
        }
        objects[i]->activate();
    }
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
    assert(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32);
    return !impl_->layersCollide(layerA, layerB);
}

void PhysicsWorld::step(float delta) {
    impl_->step(delta);
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, RaycastHit* hit) {
    float length = clampDistance(maxDistance);
    if (glm::dot(direction, direction) <= 0.0f || length <= 0.0f) {
        return false;
    }
    impl_->sync();
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + glm::normalize(direction) * length);
    RayCallback callback(*impl_, layerMask, false, from, to);
    impl_->world->rayTest(from, to, callback);
    if (callback.hits.empty()) {
        return false;
    }
    if (hit != nullptr) {
        const Candidate& c = callback.hits.front();
        *hit = impl_->makeHit(*c.collider, c.point, c.normal, c.fraction * length);
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 int layerMask) {
    float length = clampDistance(maxDistance);
    std::vector<RaycastHit> out;
    if (glm::dot(direction, direction) <= 0.0f || length <= 0.0f) {
        return out;
    }
    impl_->sync();
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + glm::normalize(direction) * length);
    RayCallback callback(*impl_, layerMask, true, from, to);
    impl_->world->rayTest(from, to, callback);
    // Bullet reports in the order it walks its trees.
    std::stable_sort(
        callback.hits.begin(), callback.hits.end(),
        [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
    out.reserve(callback.hits.size());
    for (const Candidate& c : callback.hits) {
        out.push_back(impl_->makeHit(*c.collider, c.point, c.normal, c.fraction * length));
    }
    return out;
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    int layerMask) {
    std::vector<RaycastHit> out;
    if (!(radius > 0.0f) || glm::dot(direction, direction) <= 0.0f) {
        return out;
    }
    impl_->sync();
    float length = clampDistance(maxDistance);
    glm::vec3 unit = glm::normalize(direction);
    btSphereShape sphere(radius);
    btTransform start(btQuaternion::getIdentity(), toBt(origin));

    // A sweep does not report what the sphere overlaps where it starts: those come first, at
    // distance 0, found by a contact test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(start);
    OverlapCallback overlaps(*impl_, layerMask, probe);
    impl_->world->contactTest(&probe, overlaps);
    std::vector<Candidate> hits = overlaps.hits;
    for (Candidate& c : hits) {
        c.normal = toBt(-unit);
    }

    if (length > 0.0f) {
        btTransform end(btQuaternion::getIdentity(), toBt(origin + unit * length));
        SweepCallback sweep(*impl_, layerMask);
        impl_->world->convexSweepTest(&sphere, start, end, sweep);
        std::stable_sort(
            sweep.hits.begin(), sweep.hits.end(),
            [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
        for (const Candidate& c : sweep.hits) {
            if (std::none_of(hits.begin(), hits.end(),
                             [&c](const Candidate& h) { return h.collider == c.collider; })) {
                hits.push_back(c);
            }
        }
    }
    out.reserve(hits.size());
    for (const Candidate& c : hits) {
        out.push_back(impl_->makeHit(*c.collider, c.point, c.normal, c.fraction * length));
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                                   int layerMask) {
    std::vector<Collider*> out;
    if (!(radius > 0.0f)) {
        return out;
    }
    impl_->sync();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback overlaps(*impl_, layerMask, probe);
    impl_->world->contactTest(&probe, overlaps);
    for (const Candidate& c : overlaps.hits) {
        out.push_back(c.collider->component);
    }
    return out;
}

std::size_t PhysicsWorld::collisionObjectCount() const {
    return static_cast<std::size_t>(impl_->world->getNumCollisionObjects());
}

// ---- component plumbing ------------------------------------------------------------------

void PhysicsWorld::add(Rigidbody& body) {
    if (impl_->delivering) {
        impl_->deferredAdds.emplace_back(&body);
        return;
    }
    assert(body.state_ == nullptr && "the body is in the world already");
    auto state = std::make_unique<PhysicsBodyState>();
    state->component = &body;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, 1e-7f), nullptr,
                                                  &impl_->emptyShape, btVector3(0.1f, 0.1f, 0.1f));
    state->body = std::make_unique<btRigidBody>(info);
    state->body->setUserPointer(state.get());
    state->body->setUserIndex(kBodyObject);
    btVector3 linear = linearFactorFor(body.constraints);
    state->body->setLinearVelocity(toBt(body.velocity_) * linear);
    state->body->setAngularVelocity(toBt(body.angularVelocity_) *
                                    angularFactorFor(body.constraints));
    body.state_ = state.get();
    impl_->bodies.push_back(std::move(state));
    impl_->structureDirty = true;
    for (Collider* c : body.gameObject().getComponentsInChildren<Collider>()) {
        if (c->state_ != nullptr) {
            c->state_->resolve = true;
        }
    }
}

void PhysicsWorld::remove(Rigidbody& body) {
    PhysicsBodyState* state = body.state_;
    if (state == nullptr) {
        return;
    }
    body.velocity_ = toGlm(state->body->getLinearVelocity());
    body.angularVelocity_ = toGlm(state->body->getAngularVelocity());
    state->component = nullptr;
    state->dead = true;
    body.state_ = nullptr;
    impl_->structureDirty = true;
}

void PhysicsWorld::add(Collider& collider) {
    if (impl_->delivering) {
        impl_->deferredAdds.emplace_back(&collider);
        return;
    }
    assert(collider.state_ == nullptr && "the collider is in the world already");
    auto state = std::make_unique<PhysicsColliderState>();
    state->component = &collider;
    state->trigger = collider.isTrigger;
    collider.state_ = state.get();
    impl_->colliders.push_back(std::move(state));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& collider) {
    PhysicsColliderState* state = collider.state_;
    if (state == nullptr) {
        return;
    }
    state->component = nullptr;
    state->dead = true;
    collider.state_ = nullptr;
    impl_->structureDirty = true;
}

glm::vec3 PhysicsWorld::velocity(const Rigidbody& body) const {
    return body.state_ != nullptr ? toGlm(body.state_->body->getLinearVelocity()) : body.velocity_;
}

void PhysicsWorld::setVelocity(Rigidbody& body, const glm::vec3& v) {
    // Setting a velocity bypasses Bullet's axis factors, so frozen axes are dropped here.
    btVector3 masked = toBt(v) * linearFactorFor(body.constraints);
    if (body.state_ == nullptr) {
        body.velocity_ = toGlm(masked);
        return;
    }
    body.state_->body->setLinearVelocity(masked);
    if (!body.state_->kinematic()) {
        body.state_->body->activate(true);
    }
}

glm::vec3 PhysicsWorld::angularVelocity(const Rigidbody& body) const {
    return body.state_ != nullptr ? toGlm(body.state_->body->getAngularVelocity())
                                  : body.angularVelocity_;
}

void PhysicsWorld::setAngularVelocity(Rigidbody& body, const glm::vec3& w) {
    btVector3 masked = toBt(w) * angularFactorFor(body.constraints);
    if (body.state_ == nullptr) {
        body.angularVelocity_ = toGlm(masked);
        return;
    }
    body.state_->body->setAngularVelocity(masked);
    if (!body.state_->kinematic()) {
        body.state_->body->activate(true);
    }
}

void PhysicsWorld::addForce(Rigidbody& body, const glm::vec3& force, const glm::vec3* position,
                            ForceMode mode) {
    PhysicsBodyState* state = body.state_;
    if (state == nullptr || state->kinematic() || body.isKinematic) {
        return;
    }
    btRigidBody& rb = *state->body;
    float inverseMass = rb.getInvMass();
    float mass = inverseMass > 0.0f ? 1.0f / inverseMass : 0.0f;
    btVector3 f = toBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        f *= mass;
    }
    bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (position != nullptr) {
        btVector3 arm = toBt(*position) - rb.getCenterOfMassPosition();
        if (impulse) {
            rb.applyImpulse(f, arm);
        } else {
            rb.applyForce(f, arm);
        }
    } else if (impulse) {
        rb.applyCentralImpulse(f);
    } else {
        rb.applyCentralForce(f);
    }
    rb.activate(true);
}

void PhysicsWorld::addTorque(Rigidbody& body, const glm::vec3& torque, ForceMode mode) {
    PhysicsBodyState* state = body.state_;
    if (state == nullptr || state->kinematic() || body.isKinematic) {
        return;
    }
    btRigidBody& rb = *state->body;
    btVector3 t = toBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Per unit of the body's inertia about each axis.
        btVector3 inverse = rb.getInvInertiaDiagLocal();
        btVector3 local = t * rb.getWorldTransform().getBasis();
        for (int i = 0; i < 3; ++i) {
            local[i] = inverse[i] > 0.0f ? local[i] / inverse[i] : 0.0f;
        }
        t = rb.getWorldTransform().getBasis() * local;
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
        rb.applyTorqueImpulse(t);
    } else {
        rb.applyTorque(t);
    }
    rb.activate(true);
}

void PhysicsWorld::movePosition(Rigidbody& body, const glm::vec3& position) {
    if (body.state_ != nullptr) {
        body.state_->movePosition = position;
    }
}

void PhysicsWorld::moveRotation(Rigidbody& body, const glm::quat& rotation) {
    if (body.state_ != nullptr) {
        body.state_->moveRotation = glm::normalize(rotation);
    }
}

glm::vec3 PhysicsWorld::worldCenterOfMass(const Rigidbody& body) const {
    if (body.state_ == nullptr || !body.state_->inWorld) {
        return body.transform().position();
    }
    return toGlm(body.state_->body->getCenterOfMassPosition());
}

void PhysicsWorld::sleep(Rigidbody& body) {
    if (body.state_ == nullptr || body.state_->kinematic()) {
        return;
    }
    btRigidBody& rb = *body.state_->body;
    rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rb.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::wakeUp(Rigidbody& body) {
    if (body.state_ != nullptr && !body.state_->kinematic()) {
        body.state_->body->activate(true);
    }
}

bool PhysicsWorld::isSleeping(const Rigidbody& body) const {
    return body.state_ != nullptr && body.state_->inWorld && !body.state_->body->isActive();
}

Bounds PhysicsWorld::bounds(const Collider& collider) {
    impl_->sync();
    const PhysicsColliderState* cs = collider.state_;
    if (cs == nullptr || cs->dead || cs->shape == nullptr) {
        return {collider.transform().position(), glm::vec3(0.0f)};
    }
    btTransform pose;
    if (!impl_->shapePose(*cs, pose)) {
        return {collider.transform().position(), glm::vec3(0.0f)};
    }
    btVector3 lo;
    btVector3 hi;
    cs->shape->getAabb(pose, lo, hi);
    return {toGlm((lo + hi) * 0.5f), toGlm((hi - lo) * 0.5f)};
}

}  // namespace glintmoor
