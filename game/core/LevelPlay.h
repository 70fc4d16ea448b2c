#pragma once

#include <glm/glm.hpp>

#include "engine/core/PointerEvent.h"
#include "game/core/BaseController.h"

namespace glintmoor {

// The level being played, as its hands, beams and objects see it: whether touches count, the
// tutorial's steps, the coins picked up, and the two ways the level ends. The level scene's
// controller (GameController) is the one kind; it sits above the pieces it dresses the scene
// with, so they reach it through this.
class LevelPlay : public BaseController {
public:
    // The play plane, z = 0.
    static constexpr float Depth = 0.0f;

    // The level being played, or null.
    static LevelPlay* current();

    bool interactable = true;
    int bonusCoinCount = 0;
    bool isOver = false;
    bool isGuideLevel1 = false;
    bool isGuideLevel2 = false;
    bool isGuideLevel3 = false;

    virtual void onWin() = 0;
    virtual void onFail() = 0;
    virtual void onGuideFinish1() = 0;
    virtual void onGuideFinish2() = 0;
    virtual void onGuideFinish3() = 0;

    // The point of the play plane under the touch.
    static glm::vec3 getTouchPos(const PointerEvent& touch);
    // The same for the last touch routed (for what follows the finger between the touches it is
    // handed: a beam, a line).
    static glm::vec3 getTouchPos();

protected:
    // Makes this the session's level being played until it goes.
    void becomeCurrent();
    void stopBeingCurrent();
};

}  // namespace glintmoor
