#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace glintmoor {

class GameObject;
class TransformWatch;

// Position, rotation and scale of a game object, relative to its parent, and the ordered list of
// its children. Axes: +x right, +y up, +z forward (away from the camera); Euler angles are degrees
// applied in the order z, x, y, as the level editor authors them. Every write of a pose or a
// parent marks the TransformWatches on the transform and below it, so systems that mirror poses
// (the physics) look only at what was written instead of walking every chain each step.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        changed();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        changed();
    }

    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Rotates about the object's own axes by Euler degrees.
    void rotate(const glm::vec3& degrees);
    // Turns the object so that its forward axis points at `target`, keeping `worldUp` up.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // Reparents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    bool isChildOf(const Transform& ancestor) const;
    // Finds a descendant by a "/"-separated path of names ("Arm/Tip").
    Transform* find(std::string_view path) const;

    static glm::quat fromEulerDegrees(const glm::vec3& degrees);
    static glm::vec3 toEulerDegrees(const glm::quat& q);

private:
    friend class GameObject;
    friend class Engine;
    friend class TransformWatch;

    void changed() {
        if (watchedBelow_ != 0) {
            markWatches();
        }
    }
    void markWatches();
    // Adds `delta` to the watch counts of this transform and its ancestors.
    void countWatches(long delta);

    GameObject& gameObject_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformWatch* watches_ = nullptr;
    // Watches on this transform and its descendants: a write where there are none costs nothing.
    // It may overcount while a dying hierarchy is taken apart, which only costs a walk.
    long watchedBelow_ = 0;
};

}  // namespace glintmoor
