/*
 * Stores a pose as local position, rotation and scale and works out world values on demand by
 * walking the parent chain, so no cached matrix can go stale, but a world read costs one step per
 * ancestor. World setters convert into the parent's space and store a local value. Pose writes
 * then call changed(), which marks watches only where watchedBelow_ is not zero, so setParent has
 * to carry that count along with a moved subtree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TransformWatch.h"

namespace glintmoor {
namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) {
        // Brings fmod's negative remainders into range: -90 becomes 270, while -0.00001 rounds to
        // exactly 360 in float and is left to the check below.
        d += 360.0f;
    }
    // Values within a hair of 360 read as 0, so 90 degrees round-trips as 90 and not 450.
    if (d >= 359.9999f) {
        d = 0.0f;
    }
    return d;
}

}  // namespace

glm::quat Transform::fromEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEulerDegrees(const glm::quat& qIn) {
    // Inverse of q = qy * qx * qz: read x from the rotated forward axis, then y and z.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = -m[2][1];
    // Rounding can leave the element just past 1, where asin gives not-a-number.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only y - z (x at 90) or y + z (x at -90) is known here: 90, 30, 10 reads back as 90, 20,
        // 0, the same rotation.
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

Transform::~Transform() {
    // Parents may be gone already when an engine shuts down: the counts above are left alone.
    while (watches_ != nullptr) {
        // Unlinks each watch so that its target() reads null from now on; next_ must be read
        // before it is cleared.
        TransformWatch* w = watches_;
        watches_ = w->next_;
        w->target_ = nullptr;
        w->prev_ = nullptr;
        w->next_ = nullptr;
    }
}

void Transform::markWatches() {
    for (TransformWatch* w = watches_; w != nullptr; w = w->next_) {
        w->changed_ = true;
    }
    // Goes through changed() so that a child branch without watches is skipped whole.
    for (Transform* c : children_) {
        c->changed();
    }
}

void Transform::countWatches(long delta) {
    for (Transform* t = this; t != nullptr; t = t->parent_) {
        t->watchedBelow_ += delta;
    }
}

glm::vec3 Transform::localEulerAngles() const {
    return toEulerDegrees(localRotation_);
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = fromEulerDegrees(degrees);
    changed();
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = localMatrix();
    for (Transform* p = parent_; p != nullptr; p = p->parent_) {
        // Parents multiply on the left, so a point passes through the nearest transform first and
        // the root last.
        m = p->localMatrix() * m;
    }
    return m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return parent_ == nullptr ? localPosition_ : parent_->transformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (Transform* p = parent_; p != nullptr; p = p->parent_) {
        q = p->localRotation_ * q;
    }
    return q;
}

glm::vec3 Transform::eulerAngles() const {
    return toEulerDegrees(rotation());
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent_; p != nullptr; p = p->parent_) {
        s *= p->localScale_;
    }
    return s;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition_ = parent_ == nullptr ? world : parent_->inverseTransformPoint(world);
    changed();
}

// Takes the parent's world rotation off the left: under a parent turned 30 degrees about y, a
// world turn of 90 is stored as 60.
void Transform::setRotation(const glm::quat& world) {
    localRotation_ = parent_ == nullptr ? glm::normalize(world)
                                        : glm::normalize(glm::inverse(parent_->rotation()) * world);
    changed();
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(fromEulerDegrees(degrees));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's. Normalizing keeps repeated turns from drifting off unit length.
    localRotation_ = glm::normalize(localRotation_ * fromEulerDegrees(degrees));
    changed();
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) {
        return;
    }
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Within about 0.8 degrees of the up axis the cross product below would nearly vanish, so
    // another axis stands in: looking straight up uses -z.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) {
        up = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1);
    }
    // Columns right, up, forward make a rotation whose +z axis is `dir`.
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 newUp = glm::cross(dir, right);
    setRotation(glm::quat_cast(glm::mat3(right, newUp, dir)));
}

// Ignores a parent that is already set, is this transform or lies below it, since a cycle would
// make the chain walks endless. The old state is read before the links change, because world
// values depend on them. A new child goes last in its parent's list.
void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent != nullptr && parent->isChildOf(*this))) {
        return;
    }
    bool wasActive = gameObject_.activeInHierarchy();
    Scene* oldScene = gameObject_.scene();
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_->countWatches(-watchedBelow_);
    }
    parent_ = parent;
    Engine::noteActivationChange();
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        parent_->countWatches(watchedBelow_);
    }
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // World scale 3 under a parent scale of 2 is stored as 1.5; an axis the parent flattens to
        // 0 gets 0 instead of a division by zero.
        glm::vec3 ps = parent_ == nullptr ? glm::vec3(1.0f) : parent_->lossyScale();
        localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f,
                                ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                                ps.z != 0 ? worldScale.z / ps.z : 0.0f);
    }
    // Needed even when the local pose is kept, since the new chain can move the object in the
    // world.
    changed();
    gameObject_.onParentChanged(wasActive, oldScene);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

std::size_t Transform::siblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(it - parent_->children_.begin());
}

// The index counts positions after this transform is taken out: in A, B, C, moving A to 1 gives B,
// A, C. Larger indices mean last, and a root has no list to reorder.
void Transform::setSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& list = parent_->children_;
    std::erase(list, this);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Takes the first child with each name and never backtracks: with two children named Arm, a Tip
// under the second is not found. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace glintmoor
