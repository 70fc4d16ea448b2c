/*
 * Removes the lock and sets the man running. While isGuideLevel1 is set it does nothing; under
 * isGuideLevel2 it first reports that guide as finished.
 */
#include "game/level_objects/Lock.h"

#include "game/core/LevelPlay.h"
#include "game/core/SceneQuery.h"
#include "game/level_objects/Man.h"

namespace glintmoor {

void Lock::disappear() {
    LevelPlay* controller = LevelPlay::current();
    if (controller != nullptr && controller->isGuideLevel1) {
        return;
    }
    if (controller != nullptr && controller->isGuideLevel2) {
        controller->onGuideFinish2();
    }
    Object::destroy(&gameObject());
    if (Man* man = SceneQuery::findObjectOfType<Man>()) {
        man->Escape();
    }
}

}  // namespace glintmoor
