#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace glintmoor {

// Functions to be told of something: the one way the engine and the game keep callbacks. Each
// listener is known by the id `add` returned and, when it was added for an owner, by that owner,
// so an object that listened several times leaves with one `removeOwner(this)`.
//
// `notify` walks the listeners there were when it began, in order (lower rank first, then the
// order they were added in): one added during the walk waits for the next notification, and one
// removed during it (by itself or by another listener, say when its owner goes) is not called
// after its removal. A listener whose owner is a scene object that has been destroyed is never
// called, even if the owner forgot to remove it. Each call runs on a copy of the function, so a
// listener may remove itself. An empty function is not added (its id is 0, which names none).
// Main thread only.
template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    std::size_t add(Listener listener) { return insert(0, nullptr, {}, std::move(listener)); }
    std::size_t add(const void* owner, Listener listener) {
        return insert(0, owner, {}, std::move(listener));
    }
    // A scene object's listener also ends with the object.
    template <class Owner>
    requires std::derived_from<Owner, Object> std::size_t add(const Owner* owner,
                                                              Listener listener) {
        assert(owner != nullptr && "a listener for no owner");
        return insert(0, owner, owner->lifeToken(), std::move(listener));
    }
    // Runs after every listener of a lower or equal rank; `add` is rank 0.
    std::size_t addRanked(int rank, Listener listener) {
        return insert(rank, nullptr, {}, std::move(listener));
    }

    void remove(std::size_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    // Every listener added for `owner`.
    void removeOwner(const void* owner) {
        if (owner != nullptr) {
            std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
        }
    }
    void clear() { entries_.clear(); }

    void notify(Args... args) {
        std::vector<std::size_t> ids;
        ids.reserve(entries_.size());
        for (const Entry& e : entries_) {
            ids.push_back(e.id);
        }
        for (std::size_t id : ids) {
            auto it = std::find_if(entries_.begin(), entries_.end(),
                                   [id](const Entry& e) { return e.id == id; });
            if (it == entries_.end()) {
                continue;
            }
            if (it->owned && it->alive.expired()) {
                entries_.erase(it);
                continue;
            }
            Listener listener = it->listener;
            listener(args...);
        }
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The ids in the order a walk calls them.
    std::vector<std::size_t> ids() const {
        std::vector<std::size_t> out;
        out.reserve(entries_.size());
        for (const Entry& e : entries_) {
            out.push_back(e.id);
        }
        return out;
    }

private:
    struct Entry {
        std::size_t id;
        int rank;
        const void* owner;
        bool owned;
        std::weak_ptr<const Object::LifeToken> alive;
        Listener listener;
    };

    std::size_t insert(int rank, const void* owner, std::weak_ptr<const Object::LifeToken> alive,
                       Listener listener) {
        if (!listener) {
            return 0;
        }
        std::size_t id = nextId_++;
        bool owned = !alive.expired();
        auto at = std::upper_bound(entries_.begin(), entries_.end(), rank,
                                   [](int r, const Entry& e) { return r < e.rank; });
        entries_.insert(at, Entry{id, rank, owner, owned, std::move(alive), std::move(listener)});
        return id;
    }

    std::vector<Entry> entries_;
    std::size_t nextId_ = 1;
};

}  // namespace glintmoor
