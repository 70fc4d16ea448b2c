#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/core/BaseController.h"

namespace glintmoor {

class ComponentRegistry;
class Hand;

// The controller of one level scene: dresses the scene, creates the hand, forwards touches to it,
// shows the tutorials, and is the single place where the level ends (onWin / onFail).
class GameController : public BaseController {
public:
    static constexpr float Depth = 0.0f;
    static constexpr float adsCheckDelay = 1.0f;
    // A fresh game's first run is two small levels, whatever the remote settings say.
    static constexpr int firstRunLength = 2;

    static void registerType(ComponentRegistry& registry);
    // The controller of the running scene, or null.
    static GameController* current();

    Ref<GameObject> bonusTitle;
    Ref<GameObject> levelInfoGroup;
    ResourcePath levelInfoPrefab;
    ResourcePath levelPassed;
    ResourcePath levelCurrent;
    ResourcePath levelReady;
    bool interactable = true;
    int bonusCoinCount = 0;
    // The run's bonus coins so far (the session's).
    static int& totalBonusCoinCount();
    Ref<Hand> hand;
    bool isOver = false;
    bool isGuideLevel1 = false;
    bool isGuideLevel2 = false;
    bool isGuideLevel3 = false;
    Ref<GameObject> guideObj;
    Ref<GameObject> guideSkillObj;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The touches of the level's play area, handed on to the hand.
    void onPointerDown(const PointerEvent& touch);
    void onDrag(const PointerEvent& touch);
    void onPointerUp(const PointerEvent& touch);
    // The point of the play plane z = 0 under the touch.
    static glm::vec3 getTouchPos(const PointerEvent& touch);
    // The same for the last touch routed (for what follows the finger between the touches it is
    // handed: a beam, a line).
    static glm::vec3 getTouchPos();

    void onWin();
    void onFail();
    void onReplay();
    void onRewardVideo(const std::string& videoFrom);
    void onHandSelect(Hand* selected);
    void onGuideFinish1();
    void onGuideFinish2();
    void onGuideFinish3();
    void setTheme();
    void onManChanged();
    static std::string GetGALevelIndex(int lvelIndex);

private:
    // The small levels of the current run: two on a fresh game, else the remote count.
    static int runLength();
    void drawLevelDots();
    void showTutorials();
};

}  // namespace glintmoor
