#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace glintmoor {

namespace snapshot_detail {

template <class T>
T* targetOf(T* p) {
    return p;
}
template <class T>
T* targetOf(const std::unique_ptr<T>& p) {
    return p.get();
}
template <class T>
T* targetOf(const Ref<T>& r) {
    return r.get();
}

}  // namespace snapshot_detail

// Calls `call(receiver)` for each receiver of a list (raw pointers, unique_ptrs or Refs to
// scene objects or components), in list order, as the list stood when this was called. Hooks
// add, remove and destroy things while they run, so the list is never walked live:
// - a receiver added to the list during the calls is not called this time;
// - a receiver destroyed, or asked to be destroyed, before its turn is skipped, and so is every
//   component of an object a call destroys (destruction marks them at once);
// - a receiver that was called is not called again, whatever the calls do to the list;
// - one taken off the list but not destroyed is still called: the lists this walks (components,
//   registered systems) lose receivers only through destruction.
// Whatever else decides whether a receiver hears it (enabled, active) is for `call` to check: it
// must be read at the receiver's turn, since an earlier call may have changed it.
template <class Range, class F>
void forEachSnapshot(const Range& receivers, F&& call) {
    using T = std::remove_pointer_t<decltype(snapshot_detail::targetOf(*std::begin(receivers)))>;
    std::vector<Ref<T>> snapshot;
    snapshot.reserve(
        static_cast<std::size_t>(std::distance(std::begin(receivers), std::end(receivers))));
    for (const auto& r : receivers) {
        snapshot.emplace_back(snapshot_detail::targetOf(r));
    }
    for (const Ref<T>& ref : snapshot) {
        T* receiver = ref.get();
        if (receiver != nullptr && !receiver->isDestroying()) {
            call(*receiver);
        }
    }
}

}  // namespace glintmoor
