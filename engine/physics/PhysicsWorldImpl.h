#pragma once

// The inside of PhysicsWorld, shared by the files it is split into: PhysicsWorld.cpp (the world
// and its Bullet hooks), PhysicsSync.cpp (bringing Bullet up to date with the components),
// PhysicsStep.cpp (the step and its contacts and triggers), PhysicsQueries.cpp (rays, sweeps and
// overlaps) and PhysicsComponents.cpp (what bodies and colliders ask of the world). Not for use
// outside engine/physics.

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
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformWatch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsEventBuffer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace glintmoor {

namespace physics_detail {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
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

inline float clampDistance(float maxDistance) {
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        return 0.0f;
    }
    return std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
}

// Engine-style linear drag removes drag·dt of the velocity each step; Bullet's damping d keeps
// (1 - d)^dt, so d is what a whole second of steps at 0.02 s removes.
inline float dampingFor(float drag) {
    if (!(drag > 0.0f)) {
        return 0.0f;
    }
    float dt = Engine::kFixedDeltaTime;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

inline btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

inline btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Remembers the local poses along a chain of transforms so a later walk can tell what the game
// side changed: a move, a rescale, or a new parent somewhere along the chain. The walk is taken
// only when the owner's TransformWatch says the chain was written; comparing then still matters,
// since a write of the value already there must not teleport a body or wake what it touches.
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

inline BodySettings settingsOf(const Rigidbody& body) {
    return {body.mass,       body.drag,        body.angularDrag,
            body.useGravity, body.isKinematic, body.continuousCollision,
            body.constraints};
}

inline btVector3 linearFactorFor(int constraints) {
    return {(constraints & RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

inline btVector3 angularFactorFor(int constraints) {
    return {(constraints & RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace physics_detail

using namespace physics_detail;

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
    // Marked by writes along the chain; only then is the chain compared.
    TransformWatch watch;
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
    TransformWatch watch;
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
    // Bullet's pose as the step began, to tell whether the step moved it at all.
    btTransform poseBeforeStep = btTransform::getIdentity();
    // For a body that asks for interpolation: its object's world pose as the last step that had
    // it in the world began and ended (a teleport begins the step where it lands), and which
    // step that was, for drawing between steps.
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 toPosition{0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t posedStep = 0;

    bool kinematic() const { return applied.isKinematic; }
};

namespace physics_detail {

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

inline Side sideOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case kBodyObject:
            return {static_cast<PhysicsBodyState*>(object->getUserPointer()), nullptr};
        case kColliderObject:
            return {nullptr, static_cast<PhysicsColliderState*>(object->getUserPointer())};
        default:
            return {};
    }
}

}  // namespace physics_detail

using namespace physics_detail;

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
    // The body a collider belongs to: the nearest object at or above it that `bodyOf` names.
    PhysicsBodyState* findOwner(
        const PhysicsColliderState& cs,
        const std::unordered_map<const GameObject*, PhysicsBodyState*>& bodyOf) const;
    std::unordered_map<const GameObject*, PhysicsBodyState*> bodiesByObject() const;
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
    void poseBefore();
    void poseAfter();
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

    // Bullet's pools start at 4096 contact manifolds and pair algorithms, megabytes cleared at
    // every world's creation; a level has a few dozen bodies. Past the pools Bullet allocates
    // from the heap, with the same results.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration{poolSizes()};
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<PhysicsBodyState>> bodies;
    std::vector<std::unique_ptr<PhysicsColliderState>> colliders;
    bool structureDirty = false;
    // Chains the last sync compared, for tests and benchmarks.
    std::size_t chainsPolled = 0;
    // Steps taken, the first being 1.
    std::uint64_t stepCount = 0;
    // Some object or part moved on the game side since the last placement.
    bool placementDirty = false;
    // Every change a query could see bumps the revision (PhysicsWorld::queryRevision). A move is
    // listed with the box it swept (where the object was and where it is), so a watcher can tell
    // whether it happened near its rays; anything else changes everywhere.
    struct QueryChange {
        std::uint64_t revision;
        btVector3 lo;
        btVector3 hi;
    };
    std::uint64_t revision = 0;
    std::uint64_t changedEverywhere = 0;
    // Moves up to this revision have been dropped from the list: a watcher that last looked
    // before it must look again.
    std::uint64_t forgottenUpTo = 0;
    std::vector<QueryChange> queryChanges;
    void changeEverywhere() { changedEverywhere = ++revision; }
    struct Box {
        btVector3 lo;
        btVector3 hi;
    };
    // The object's box in the broadphase, as Bullet's queries see it.
    static std::optional<Box> boxOf(const btCollisionObject& object);
    // After `object` was moved away from `before` and its box brought up to date.
    void noteMove(const btCollisionObject& object, const std::optional<Box>& before);
    bool changedSince(std::uint64_t since, const btVector3& lo, const btVector3& hi) const;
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
    // What each step gathers its pairs in, kept from step to step for their storage: the last
    // step's contacts become the next one's scratch.
    std::vector<ContactPair> currentPairs;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> currentIndex;
    std::vector<ContactPair> touchingPairs;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> touchingIndex;

    // What the step found, from its end until deliver() hands it to the components.
    PhysicsEventBuffer events;
    std::vector<bool> partMarks;

    CalculateCombinedCallback previousFriction = nullptr;
    CalculateCombinedCallback previousRestitution = nullptr;
    btShapePairCallback previousChildPair = nullptr;
    btShapePairCallback previousChildChildPair = nullptr;
};

}  // namespace glintmoor
