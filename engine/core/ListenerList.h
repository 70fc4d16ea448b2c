#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace glintmoor {

// Functions to be told of something, each under the id that `add` returned. `notify` walks the
// listeners there were when it began, in the order they were added: one added during the walk
// waits for the next notification, and one removed during it (by itself or by another listener,
// say when its owner goes) is not called after its removal. Each call runs on a copy of the
// function, so a listener may remove itself.
template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    std::size_t add(Listener listener) {
        assert(listener && "a listener must be callable");
        std::size_t id = nextId_++;
        entries_.emplace_back(id, std::move(listener));
        return id;
    }

    void remove(std::size_t id) {
        std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
    }

    void notify(Args... args) {
        std::vector<std::size_t> ids;
        ids.reserve(entries_.size());
        for (const auto& entry : entries_) {
            ids.push_back(entry.first);
        }
        for (std::size_t id : ids) {
            auto it = std::find_if(entries_.begin(), entries_.end(),
                                   [id](const auto& entry) { return entry.first == id; });
            if (it != entries_.end()) {
                Listener listener = it->second;
                listener(args...);
            }
        }
    }

    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::size_t, Listener>> entries_;
    std::size_t nextId_ = 1;
};

}  // namespace glintmoor
