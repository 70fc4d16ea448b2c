/*
 * Keeps the session's teardown, its check of required managers and the ways to reach it. open and
 * current go through the engine's service call, while find only looks and tolerates a missing
 * engine.
 */
#include "game/core/GameSession.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/RemoteConfig.h"

namespace glintmoor {

GameSession::GameSession() = default;

GameSession::~GameSession() {
    // std::vector does not promise the order in which it destroys its elements, so popping from
    // the back enforces it.
    while (!parts_.empty()) {
        parts_.pop_back();
    }
}

std::vector<std::string> GameSession::missingRequired() const {
    std::vector<std::string> missing;
    for (const auto& [type, name] : required_) {
        bool found = false;
        for (const auto& [liveType, component] : live_) {
            // A cleared manager keeps its entry in live_ with a null pointer, so a matching type
            // alone does not count.
            found = found || (liveType == type && component != nullptr);
        }
        if (!found) {
            missing.push_back(name);
        }
    }
    return missing;
}

bool GameSession::reportMissing(const std::string& name, const std::string& message) {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) {
        return false;
    }
    reported_.push_back(name);
    Log::error(message);
    return true;
}

GameSession& GameSession::open(Engine& engine) {
    return engine.service<GameSession>();
}

GameSession& GameSession::current() {
    return Engine::current().service<GameSession>();
}

GameSession* GameSession::find() {
    Engine* engine = Engine::currentOrNull();
    return engine != nullptr ? engine->findService<GameSession>() : nullptr;
}

}  // namespace glintmoor
