/*
 * Links a watch into its target's doubly linked list and keeps the watch counts up the parent
 * chain in step with it.
 */
#include "engine/core/TransformWatch.h"

#include "engine/core/Transform.h"

namespace glintmoor {

void TransformWatch::watch(Transform& target) {
    unwatch();
    target_ = &target;
    next_ = target.watches_;
    if (next_ != nullptr) {
        next_->prev_ = this;
    }
    target.watches_ = this;
    target.countWatches(1);
    // A new watch starts out flagged, although nothing has been written yet.
    changed_ = true;
}

void TransformWatch::unwatch() {
    if (target_ == nullptr) {
        return;
    }
    if (prev_ != nullptr) {
        prev_->next_ = next_;
    } else {
        target_->watches_ = next_;
    }
    if (next_ != nullptr) {
        next_->prev_ = prev_;
    }
    target_->countWatches(-1);
    target_ = nullptr;
    prev_ = nullptr;
    next_ = nullptr;
}

}  // namespace glintmoor
