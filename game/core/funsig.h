#pragma once

#include <functional>

namespace glintmoor {

// A listener's signature: a callback of zero to five arguments without a result. Who it belongs
// to is said where it is added (ListenerList::add with its owner), so nothing is read back from
// the function to tell two listeners apart.
template <class... Args>
requires(sizeof...(Args) <= 5) using funsig = std::function<void(Args...)>;

}  // namespace glintmoor
