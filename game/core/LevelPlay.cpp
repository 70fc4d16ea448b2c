/*
 * Keeps the session's record of which level is being played, and turns touch positions into points
 * of the play plane.
 */
#include "game/core/LevelPlay.h"

#include "engine/ui/InputRouter.h"
#include "game/core/GameSession.h"
#include "game/core/Util.h"

namespace glintmoor {

LevelPlay* LevelPlay::current() {
    GameSession* session = GameSession::find();
    // find() may give no session, in which case callers get null; becomeCurrent() goes through
    // current() instead.
    return session != nullptr ? session->live<LevelPlay>() : nullptr;
}

void LevelPlay::becomeCurrent() {
    GameSession::current().setLive<LevelPlay>(this);
}

void LevelPlay::stopBeingCurrent() {
    GameSession::clearLive<LevelPlay>(this);
}

glm::vec3 LevelPlay::getTouchPos(const PointerEvent& touch) {
    return Util::getTouchPos(touch.position, Depth);
}

glm::vec3 LevelPlay::getTouchPos() {
    return getTouchPos(InputRouter::current().lastTouch());
}

}  // namespace glintmoor
