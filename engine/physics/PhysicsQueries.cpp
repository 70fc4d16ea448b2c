/*
 * Runs every query in the same shape: reject bad arguments, sync the transforms, let Bullet test
 * the world through a callback that gathers Candidates, then turn those into results. Filtering
 * has two stages: queryMayHit() drops whole Bullet objects early, and queryAccepts() decides on
 * the single collider once colliderAt() has found it. Candidates hold raw state pointers and a
 * fraction of the path, so they are used up before the query returns.
 */
#include "engine/physics/PhysicsWorldImpl.h"

// Ray casts, sweeps and overlaps, filtered by layer and the "queries meet triggers" setting.

namespace glintmoor {

// ---- queries -----------------------------------------------------------------------------

bool PhysicsWorld::Impl::queryMayHit(const btCollisionObject* object) const {
    Side side = sideOf(object);
    if (side.body != nullptr) {
        // A body's object can stand for several colliders with different layers and trigger
        // settings, so only a dead body is ruled out here; the rest waits for queryAccepts().
        return !side.body->dead;
    }
    if (side.collider != nullptr) {
        return !side.collider->dead && (!side.collider->trigger || owner.queriesHitTriggers_);
    }
    return false;
}

bool PhysicsWorld::Impl::queryAccepts(const PhysicsColliderState* cs, int layerMask) const {
    // The null check comes first because colliderAt() may find no collider; component is null once
    // the collider has left the world.
    return cs != nullptr && !cs->dead && cs->component != nullptr &&
           (!cs->trigger || owner.queriesHitTriggers_) &&
           LayerMask::contains(layerMask, cs->component->gameObject().layer());
}

RaycastHit PhysicsWorld::Impl::makeHit(const PhysicsColliderState& cs, const btVector3& point,
                                       const btVector3& normal, float distance) const {
    RaycastHit hit;
    hit.point = toGlm(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = toGlm(normal.length2() > 0.0f ? normal.normalized() : normal);
    hit.distance = distance;
    hit.colliderRef = cs.component;
    // A collider without an owning body leaves the rigidbody null.
    hit.rigidbodyRef = cs.owner != nullptr ? cs.owner->component : nullptr;
    return hit;
}

namespace {

// One hit while a query runs. The fraction goes from 0 at the start to 1 at the end of the path,
// and multiplied by the path's length it gives the distance.
struct Candidate {
    PhysicsColliderState* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

// Collects ray hits in one of two modes: with all_ false, hits holds at most the nearest one; with
// all_ true, it holds each accepted hit in the order Bullet finds them.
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
        // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 means no part
        // was named.
        int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsColliderState* cs = world_.colliderAt(r.m_collisionObject, child);
        if (!world_.queryAccepts(cs, layerMask_)) {
            // A refused collider must not shorten the ray, or it would hide accepted ones behind
            // it.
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
        // Shortens the ray to this hit, for Bullet's further tests and for the box check in
        // needsCollision().
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    std::vector<Candidate> hits;

private:
    // Where along the ray (0 at its start, 1 at its end) it enters the box.
    float entryFraction(const btVector3& lo, const btVector3& hi) const {
        // Each axis narrows the stretch from enter to leave in which the ray is inside the box. A
        // ray from x = 0 to 10 meets a box spanning 4 to 6 between 0.4 and 0.6. A start inside the
        // box gives 0.
        btVector3 d = to_ - from_;
        float enter = 0.0f;
        float leave = 1.0f;
        for (int i = 0; i < 3; ++i) {
            // A ray that hardly moves along this axis would divide by nearly zero. It is either
            // between the two faces all the way, and the axis sets no limit, or it misses; 2 lies
            // past the ray's end and so reads as beyond any hit.
            if (std::abs(d[i]) < 1e-12f) {
                if (from_[i] < lo[i] || from_[i] > hi[i]) {
                    return 2.0f;
                }
                continue;
            }
            float a = (lo[i] - from_[i]) / d[i];
            float b = (hi[i] - from_[i]) / d[i];
            // A negative direction swaps which face is met first, hence the min and max.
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

// Collects every accepted hit of a moving shape, unsorted; one collider may appear more than once,
// so the caller sorts and drops repeats.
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

// Collects the colliders that touch a probe object, each once, with fraction 0 because the probe
// does not move.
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
        // Bullet also reports points where the shapes are near but still apart; those are not
        // overlaps.
        if (p.getDistance() > 0.0f) {
            return 0.0f;
        }
        // Bullet may pass the probe as either side, so the other object, its index, its point and
        // the normal's sign are all chosen by this. The stored normal then points from the other
        // collider to the probe.
        bool probeFirst = w0->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int index = probeFirst ? index1 : index0;
        // When the contact names no part, the wrapper's own index may still tell which child of a
        // compound was met.
        if (index < 0) {
            index = other->m_index;
        }
        PhysicsColliderState* cs = world_.colliderAt(other->getCollisionObject(), index);
        // One collider can yield several contact points; only the first is kept.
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

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, RaycastHit* hit) {
    float length = clampDistance(maxDistance);
    // A zero direction cannot be normalized, and a ray of no length can hit nothing.
    if (glm::dot(direction, direction) <= 0.0f || length <= 0.0f) {
        return false;
    }
    impl_->sync();
    btVector3 from = toBt(origin);
    // The end lies exactly length away whatever the direction's size, so fraction times length is
    // a true distance: direction (0, 0, 2) with length 10 ends 10 along z, and fraction 0.25 means
    // 2.5.
    btVector3 to = toBt(origin + glm::normalize(direction) * length);
    RayCallback callback(*impl_, layerMask, false, from, to);
    impl_->world->rayTest(from, to, callback);
    if (callback.hits.empty()) {
        return false;
    }
    if (hit != nullptr) {
        // In nearest mode the list holds a single candidate, so the front is the closest hit.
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
    // Written as a negated test so that a NaN radius is turned away along with zero and negative
    // ones.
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
        // A touching start has no direction of approach, so the normal is set against the motion:
        // a sweep along +x reports (-1, 0, 0).
        c.normal = toBt(-unit);
    }

    // A sweep of no length still returns the overlaps found above.
    if (length > 0.0f) {
        btTransform end(btQuaternion::getIdentity(), toBt(origin + unit * length));
        SweepCallback sweep(*impl_, layerMask);
        impl_->world->convexSweepTest(&sphere, start, end, sweep);
        std::stable_sort(
            sweep.hits.begin(), sweep.hits.end(),
            [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
        for (const Candidate& c : sweep.hits) {
            // Skips colliders already overlapped at the start and further hits on one already
            // listed. As the sweep is sorted first, the hit that stays is the nearest, and the
            // whole list runs from near to far.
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
        // The component is not null, since queryAccepts() let the collider through. The order is
        // the one Bullet reports, not by distance.
        out.push_back(c.collider->component);
    }
    return out;
}

}  // namespace glintmoor
