#include "game/core/MessageManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/core/GameSession.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace glintmoor {
namespace {

constexpr int32_t slotCount = static_cast<int32_t>(MessageManager::Event::MAX);

bool inRange(MessageManager::Event signal) {
    int32_t value = static_cast<int32_t>(signal);
    return value >= 0 && value < slotCount;
}

std::string eventName(MessageManager::Event signal) {
    using Event = MessageManager::Event;
    switch (signal) {
        case Event::MUSIC_STATUS_CHANGE:
            return "MUSIC_STATUS_CHANGE";
        case Event::SOUND_STATUS_CHANGE:
            return "SOUND_STATUS_CHANGE";
        case Event::COIN_UPDATE:
            return "COIN_UPDATE";
        case Event::BRUSH_UNLOCKED:
            return "BRUSH_UNLOCKED";
        case Event::BRUSH_CHANGE:
            return "BRUSH_CHANGE";
        case Event::HAND_SELECT:
            return "HAND_SELECT";
        case Event::MAX:
            return "MAX";
    }
    return std::to_string(static_cast<int32_t>(signal));
}

// The log names signatures as a reader writes them ("glintmoor::funsig<Hand*>"), not mangled.
std::string signatureName(std::type_index signature) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    char* readable = abi::__cxa_demangle(signature.name(), nullptr, nullptr, &status);
    if (status == 0 && readable != nullptr) {
        std::string name(readable);
        std::free(readable);
        return name;
    }
    std::free(readable);
#endif
    return signature.name();
}

}  // namespace

MessageManager& MessageManager::instance() {
    return GameSession::current().part<MessageManager>();
}

MessageManager::MessageManager() : _msgMap(slotCount) {}

void MessageManager::Dispose() {
    _msgMap.clear();
}

void MessageManager::clearAll() {
    _msgMap.assign(slotCount, nullptr);
}

MessageManager::Result MessageManager::checkUsable(Event signal, const char* operation) const {
    if (_msgMap.empty()) {
        Log::error("vrd MessageManager: " + std::string(operation) + "(" + eventName(signal) +
                   ") on a disposed bus");
        return Result::Disposed;
    }
    if (!inRange(signal)) {
        Log::error("vrd MessageManager: " + std::string(operation) + " with event " +
                   std::to_string(static_cast<int32_t>(signal)) + " outside 0.." +
                   std::to_string(slotCount - 1));
        return Result::OutOfRange;
    }
    return Result::Ok;
}

MessageManager::Result MessageManager::subscribeErased(Event signal,
                                                       std::optional<Listener> listener) {
    Result result = checkUsable(signal, "Subscribe");
    if (result != Result::Ok || !listener) {
        return result;
    }
    Slot& slot = _msgMap[static_cast<std::size_t>(signal)];
    auto listeners = slot ? std::make_shared<Listeners>(*slot) : std::make_shared<Listeners>();
    listeners->push_back(std::move(*listener));
    slot = std::move(listeners);
    return Result::Ok;
}

MessageManager::Result MessageManager::unsubscribeErased(Event signal, std::type_index signature,
                                                         const detail::CallbackIdentity& identity) {
    Result result = checkUsable(signal, "Unsubscribe");
    if (result != Result::Ok) {
        return result;
    }
    Slot& slot = _msgMap[static_cast<std::size_t>(signal)];
    if (!slot) {
        return Result::Ok;
    }
    auto matches = [&](const Listener& listener) {
        return listener.signature == signature && listener.identity == identity;
    };
    if (std::none_of(slot->begin(), slot->end(), matches)) {
        return Result::Ok;
    }
    auto listeners = std::make_shared<Listeners>(*slot);
    std::erase_if(*listeners, matches);
    if (listeners->empty()) {
        slot = nullptr;
    } else {
        slot = std::move(listeners);
    }
    return Result::Ok;
}

MessageManager::Result MessageManager::snapshot(Event signal, std::type_index signature,
                                                const char* operation,
                                                std::shared_ptr<const Listeners>& out) const {
    Result result = checkUsable(signal, operation);
    if (result != Result::Ok) {
        return result;
    }
    const Slot& slot = _msgMap[static_cast<std::size_t>(signal)];
    if (!slot) {
        return Result::NoListeners;
    }
    // Every listener is checked before any runs, so a wrong one anywhere in the list stops the
    // whole publish instead of leaving it half delivered.
    std::vector<std::type_index> mismatched;
    for (const Listener& listener : *slot) {
        if (listener.signature != signature && std::find(mismatched.begin(), mismatched.end(),
                                                         listener.signature) == mismatched.end()) {
            mismatched.push_back(listener.signature);
        }
    }
    if (!mismatched.empty()) {
        std::string names;
        for (std::type_index other : mismatched) {
            names += (names.empty() ? "" : ", ") + signatureName(other);
        }
        Log::error("vrd MessageManager: " + std::string(operation) + "(" + eventName(signal) +
                   ") as " + signatureName(signature) + " does not match listeners of " + names);
        return Result::InvalidCast;
    }
    out = slot;
    return Result::Ok;
}

}  // namespace glintmoor
