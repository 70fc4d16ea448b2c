#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "game/core/funsig.h"

namespace glintmoor {

// A multicast listener list (the design's "+=" and "-=" on a delegate): listeners run in the
// order they were added, each call on a copy of the list, so a listener may add or remove
// listeners, itself included, while it runs. Main thread only.
template <class... Args>
class FunsigList {
public:
    // A null listener is ignored; one added twice runs twice.
    void add(funsig<Args...> listener) {
        if (listener) {
            listeners_.push_back(std::move(listener));
        }
    }
    // Removes every occurrence of an equal listener.
    void remove(const funsig<Args...>& listener) {
        std::erase_if(listeners_, [&](const funsig<Args...>& l) { return l == listener; });
    }
    void clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }

    void invoke(Args... args) const {
        std::vector<funsig<Args...>> copy = listeners_;
        for (const auto& listener : copy) {
            listener(args...);
        }
    }

private:
    std::vector<funsig<Args...>> listeners_;
};

}  // namespace glintmoor
