/*
 * Sets up, empties and disposes the table of listener slots; a slot stays null until its event's
 * first subscription.
 */
#include "game/core/MessageManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/GameSession.h"

namespace glintmoor {
namespace {

constexpr std::size_t slotCount = static_cast<std::size_t>(MessageManager::Event::MAX);

}  // namespace

MessageManager& MessageManager::instance() {
    return GameSession::current().part<MessageManager>();
}

MessageManager::MessageManager() : _msgMap(slotCount) {}

void MessageManager::Dispose() {
    // An empty vector is itself the disposed mark that later calls test.
    _msgMap.clear();
}

void MessageManager::clearAll() {
    // resize() alone would keep the existing slots and their listeners.
    _msgMap.clear();
    _msgMap.resize(slotCount);
}

void MessageManager::logDisposed(Event event, const char* operation) {
    Log::error("vrd MessageManager: " + std::string(operation) + "(event " +
               std::to_string(static_cast<int32_t>(event)) + ") on a disposed bus");
}

}  // namespace glintmoor
