#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/core/LevelPlay.h"

namespace glintmoor {

class ComponentRegistry;
class Hand;

// The controller of one level scene: dresses the scene, creates the hand, forwards touches to it,
// shows the tutorials, and is the single place where the level ends (onWin / onFail).
class GameController : public LevelPlay {
public:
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
    // The run's bonus coins so far (the session's).
    static int& totalBonusCoinCount();
    Ref<Hand> hand;
    Ref<GameObject> guideObj;
    Ref<GameObject> guideSkillObj;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The touches of the level's play area, handed on to the hand.
    void onPointerDown(const PointerEvent& touch);
    void onDrag(const PointerEvent& touch);
    void onPointerUp(const PointerEvent& touch);

    void onWin() override;
    void onFail() override;
    void onReplay();
    void onRewardVideo(const std::string& videoFrom);
    void onHandSelect(Hand* selected);
    void onGuideFinish1() override;
    void onGuideFinish2() override;
    void onGuideFinish3() override;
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
