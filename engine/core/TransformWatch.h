#pragma once

namespace glintmoor {

class Transform;

// Tells its owner that the world pose of one transform may have changed since the owner last
// looked: a write to the position, rotation or scale of the transform or of any ancestor, or a
// new parent anywhere along that chain. Every such write marks it, even one that writes the value
// already there, so the owner still compares what it cares about; a watch that is not marked
// promises that nothing along the chain was written. A new watch starts marked.
class TransformWatch {
public:
    TransformWatch() = default;
    ~TransformWatch() { unwatch(); }
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // Watches `target` from now on (marked), leaving any transform watched before.
    void watch(Transform& target);
    void unwatch();
    // Null when nothing is watched, or the watched transform is gone.
    Transform* target() const { return target_; }

    bool changed() const { return changed_; }
    void clear() { changed_ = false; }

private:
    friend class Transform;
    Transform* target_ = nullptr;
    TransformWatch* prev_ = nullptr;
    TransformWatch* next_ = nullptr;
    bool changed_ = true;
};

}  // namespace glintmoor
