/*
 * Gives scene controllers a common awake(): the first one in a session instantiates the persistent
 * object, later ones find it and skip that step, and each then sets the music for its scene.
 */
#include "game/core/BaseController.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/core/GameSession.h"
#include "game/core/SoundManager.h"

namespace glintmoor {

// Returned by reference because awake() assigns the new object through it into the session.
Ref<GameObject>& BaseController::dontDestroyInstance() {
    return GameSession::current().persistentObject;
}

void BaseController::awake() {
    if (!dontDestroyInstance()) {
        // Nothing is stored in this case, so the next controller to awake tries again with its own
        // template.
        if (DontDestroy.empty()) {
            Log::error("vrd " + gameObject().name() + ": no persistent object template is set");
        } else {
            dontDestroyInstance() = Resources::instantiate(DontDestroy.path);
            // Said once, here: the views that pay coins and change scenes rely on them.
            GameSession& session = GameSession::current();
            for (const std::string& name : session.missingRequired()) {
                session.reportMissing(name, "vrd " + gameObject().name() +
                                                ": the persistent object " + DontDestroy.path +
                                                " has no " + name);
            }
        }
    }
    if (enableMusic) {
        SoundManager::Instance().playBg();
    } else {
        SoundManager::Instance().stopBg();
    }
}

}  // namespace glintmoor
