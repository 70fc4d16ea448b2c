#include "game/core/GameSession.h"

#include "game/core/RemoteConfig.h"

namespace glintmoor {

GameSession::GameSession() = default;

GameSession::~GameSession() {
    while (!parts_.empty()) {
        parts_.pop_back();
    }
}

GameSession& GameSession::current() {
    return Engine::current().service<GameSession>();
}

GameSession* GameSession::find() {
    Engine* engine = Engine::currentOrNull();
    return engine != nullptr ? engine->findService<GameSession>() : nullptr;
}

}  // namespace glintmoor
