#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/core/funsig.h"

namespace glintmoor {

// The process-wide event bus: components react to changes made elsewhere (coins, brushes, the
// sound switches, the hand picked in a two-hand level) without holding references to each other.
// Main thread only; it takes no lock and callbacks run on the publisher's stack.
class MessageManager {
public:
    enum class Event : int32_t {
        MUSIC_STATUS_CHANGE = 0,
        SOUND_STATUS_CHANGE = 1,
        COIN_UPDATE = 2,
        BRUSH_UNLOCKED = 3,
        BRUSH_CHANGE = 4,
        HAND_SELECT = 6,  // argument: the picked Hand
        MAX = 7,          // the number of slots, not an event
    };

    enum class Result {
        Ok,
        NoListeners,  // not a fault: an event nobody listens to is simply lost
        InvalidCast,  // the publish does not match the signature of every listener of the event
        OutOfRange,
        Disposed,
    };

    template <class R>
    struct Returned {
        Result result = Result::Ok;
        std::optional<R> value;  // the last callback's result; set exactly when result is Ok
    };

    // The session's.
    static MessageManager& instance();
    MessageManager();

    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    // Adds to the end of the event's list; a null listener is ignored, and a listener subscribed
    // twice runs twice.
    template <class... A>
    Result Subscribe(Event signal, funsig<A...> listener) {
        return subscribeErased(signal, wrap(std::move(listener)));
    }

    // Removes every occurrence of an equal listener of the same signature.
    template <class... A>
    Result Unsubscribe(Event signal, const funsig<A...>& listener) {
        return unsubscribeErased(signal, typeid(funsig<A...>), listener.identity());
    }

    template <class R, class... A>
    Result SubscribeRet(Event signal, funsigret<R, A...> listener) {
        return subscribeErased(signal, wrap(std::move(listener)));
    }

    template <class R, class... A>
    Result UnsubscribeRet(Event signal, const funsigret<R, A...>& listener) {
        return unsubscribeErased(signal, typeid(funsigret<R, A...>), listener.identity());
    }

    // Runs every listener in subscription order with the same arguments. The argument types are
    // matched exactly: publish a Hand* as a Hand*, not as a pointer to a subclass. On any failure
    // no listener runs.
    template <class... A>
    Result Publish(Event signal, A... args) {
        std::shared_ptr<const Listeners> listeners;
        Result result = snapshot(signal, typeid(funsig<A...>), "Publish", listeners);
        if (result != Result::Ok) {
            return result;
        }
        for (const Listener& listener : *listeners) {
            (*static_cast<const funsig<A...>*>(listener.callback.get()))(args...);
        }
        return Result::Ok;
    }

    template <class R, class... A>
    Returned<R> PublishRet(Event signal, A... args) {
        static_assert(!std::is_reference_v<R>, "PublishRet hands back results by value");
        std::shared_ptr<const Listeners> listeners;
        Result result = snapshot(signal, typeid(funsigret<R, A...>), "PublishRet", listeners);
        if (result != Result::Ok) {
            return {result, std::nullopt};
        }
        std::optional<R> last;
        for (const Listener& listener : *listeners) {
            last.emplace(
                (*static_cast<const funsigret<R, A...>*>(listener.callback.get()))(args...));
        }
        return {Result::Ok, std::move(last)};
    }

    // Drops every slot; every later call fails with Disposed until clearAll.
    void Dispose();

    // Back to the state of creation, every slot empty, also after Dispose: tests and resets that
    // outlive a scene start from a known bus.
    void clearAll();

private:
    struct Listener {
        std::type_index signature;
        detail::CallbackIdentity identity;
        std::shared_ptr<const void> callback;  // the funsig or funsigret named by `signature`
    };
    using Listeners = std::vector<Listener>;
    // A slot's list is never changed in place: each change stores a new list, so a publish that
    // holds the old one runs exactly the callbacks of its start, even if they unsubscribe
    // themselves, and none is destroyed while it runs.
    using Slot = std::shared_ptr<const Listeners>;

    template <class Callback>
    static std::optional<Listener> wrap(Callback listener) {
        if (!listener) {
            return std::nullopt;
        }
        detail::CallbackIdentity identity = listener.identity();
        return Listener{typeid(Callback), identity,
                        std::make_shared<const Callback>(std::move(listener))};
    }

    Result subscribeErased(Event signal, std::optional<Listener> listener);
    Result unsubscribeErased(Event signal, std::type_index signature,
                             const detail::CallbackIdentity& identity);
    Result snapshot(Event signal, std::type_index signature, const char* operation,
                    std::shared_ptr<const Listeners>& out) const;
    Result checkUsable(Event signal, const char* operation) const;

    std::vector<Slot> _msgMap;  // MAX slots, empty when disposed
};

}  // namespace glintmoor
