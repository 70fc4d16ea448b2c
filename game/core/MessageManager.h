#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ListenerList.h"
#include "game/core/funsig.h"

namespace glintmoor {

class Hand;

// The session's event bus: components react to changes made elsewhere (coins, brushes, the
// sound switches, the hand picked in a two-hand level) without holding references to each other.
// An event is named by its message (MessageManager::COIN_UPDATE, ::HAND_SELECT...), which carries
// the arguments its listeners take, so a listener or a publish with the wrong ones does not
// compile. Main thread only; it takes no lock and callbacks run on the publisher's stack.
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
        Disposed,
    };

    // An event and the arguments of its listeners. Only the bus makes them, one per event, so a
    // slot's listeners always share one signature.
    template <class... Args>
    class Message {
    public:
        Event event() const { return event_; }

    private:
        friend class MessageManager;
        constexpr explicit Message(Event event) : event_(event) {}
        Event event_;
    };

    static const Message<> MUSIC_STATUS_CHANGE;
    static const Message<> SOUND_STATUS_CHANGE;
    static const Message<> COIN_UPDATE;
    static const Message<> BRUSH_UNLOCKED;
    static const Message<> BRUSH_CHANGE;
    static const Message<Hand*> HAND_SELECT;

    // The session's.
    static MessageManager& instance();
    MessageManager();

    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    // Adds to the end of the event's list for `owner` (a scene object's listener also ends with
    // it); an empty listener is ignored, and one subscribed twice runs twice.
    template <class Owner, class... A>
    Result Subscribe(const Message<A...>& message, const Owner* owner,
                     std::type_identity_t<funsig<A...>> listener) {
        if (disposed(message, "Subscribe")) {
            return Result::Disposed;
        }
        slot(message).add(owner, std::move(listener));
        return Result::Ok;
    }

    // Removes every listener `owner` subscribed to the event.
    template <class... A>
    Result Unsubscribe(const Message<A...>& message, const void* owner) {
        if (disposed(message, "Unsubscribe")) {
            return Result::Disposed;
        }
        if (auto* list = existing(message)) {
            list->removeOwner(owner);
        }
        return Result::Ok;
    }

    // Runs every listener in subscription order, each with its own copy of the arguments. One
    // subscribed during the publish waits for the next; one unsubscribed during it, or whose
    // owner has gone, is not called.
    template <class... A>
    Result Publish(const Message<A...>& message, std::type_identity_t<A>... args) {
        if (disposed(message, "Publish")) {
            return Result::Disposed;
        }
        auto* list = existing(message);
        if (list == nullptr || list->empty()) {
            return Result::NoListeners;
        }
        list->notify(args...);
        return Result::Ok;
    }

    // Drops every slot; every later call fails with Disposed until clearAll.
    void Dispose();

    // Back to the state of creation, every slot empty, also after Dispose: tests and resets that
    // outlive a scene start from a known bus.
    void clearAll();

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class... A>
    struct Slot : SlotBase {
        ListenerList<A...> listeners;
    };

    static std::size_t index(Event event) { return static_cast<std::size_t>(event); }

    // The one message of an event made its slot, so the slot is of the message's type.
    template <class... A>
    ListenerList<A...>* existing(const Message<A...>& message) {
        SlotBase* base = _msgMap[index(message.event())].get();
        return base == nullptr ? nullptr : &static_cast<Slot<A...>*>(base)->listeners;
    }
    template <class... A>
    ListenerList<A...>& slot(const Message<A...>& message) {
        std::unique_ptr<SlotBase>& base = _msgMap[index(message.event())];
        if (!base) {
            base = std::make_unique<Slot<A...>>();
        }
        return static_cast<Slot<A...>*>(base.get())->listeners;
    }
    template <class... A>
    bool disposed(const Message<A...>& message, const char* operation) const {
        if (!_msgMap.empty()) {
            return false;
        }
        logDisposed(message.event(), operation);
        return true;
    }
    static void logDisposed(Event event, const char* operation);

    std::vector<std::unique_ptr<SlotBase>> _msgMap;  // MAX slots, empty when disposed
};

inline constexpr MessageManager::Message<> MessageManager::MUSIC_STATUS_CHANGE{
    Event::MUSIC_STATUS_CHANGE};
inline constexpr MessageManager::Message<> MessageManager::SOUND_STATUS_CHANGE{
    Event::SOUND_STATUS_CHANGE};
inline constexpr MessageManager::Message<> MessageManager::COIN_UPDATE{Event::COIN_UPDATE};
inline constexpr MessageManager::Message<> MessageManager::BRUSH_UNLOCKED{Event::BRUSH_UNLOCKED};
inline constexpr MessageManager::Message<> MessageManager::BRUSH_CHANGE{Event::BRUSH_CHANGE};
inline constexpr MessageManager::Message<Hand*> MessageManager::HAND_SELECT{Event::HAND_SELECT};

}  // namespace glintmoor
