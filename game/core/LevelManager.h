#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/HandType.h"

namespace glintmoor {

// The per-hand-type level lists and the state of the current run, and the loading of the run's
// next level scene. Each hand type walks its own list cyclically, resuming where its last
// completed run stopped; a bonus level is offered every few completed levels.
//
// Callers start a run by setting handType, then finishSmallLevelCount = 0, then theme, then
// calling goToLevel(true) or goToBonus(). Main thread only.
class LevelManager {
public:
    static constexpr int bonusStartLevel = 10;
    static constexpr int bonusLevelInterval = 3;
    static constexpr const char* levelConfigPath = "LevelConfig/levelConfig";
    // The scenes of the small levels and of the bonus levels are these followed by the number.
    static constexpr const char* levelScenePrefix = "ALevel";
    static constexpr const char* bonusScenePrefix = "ABonus";

    // Small levels won in the current run.
    int finishSmallLevelCount = 0;
    HandType handType = HandType::ICE;
    // The run's visual theme, 1 or 2.
    int theme = 1;
    // Whether the level scene started last was a bonus scene; memory only.
    bool lastLevelIsBonus = false;
    // Level and bonus numbers playable with each hand type, in play order.
    std::map<HandType, std::vector<int>> levelInfo;
    std::map<HandType, std::vector<int>> bonusInfo;

    // Built on first use from the level list resource and the current remote orders; the lists
    // are not rebuilt when the remote record is replaced later in the run.
    static LevelManager& Instance();

    // Empty lists; init() fills them.
    LevelManager() = default;

    // Builds the lists from the level list resource. On a content error the lists stay empty,
    // and the error is logged with the line and the reason.
    bool init();
    // The same from the text of a level list.
    bool init(const std::string& levelConfigText);

    // Loads the run's next small level, with the full-screen cover when sceneAnimBig, else the
    // light one. False (logged, nothing loaded) when the hand type has no levels, or when that
    // cover is missing (a level never loads uncovered; the game says once that it lacks it).
    bool goToLevel(bool sceneAnimBig);
    // Loads the hand type's next bonus level, always with the full-screen cover.
    bool goToBonus();
    // Whether a scene is one of the bonus levels.
    static bool isBonusScene(const std::string& sceneName);
    // Moves the saved progression on for the level won in `sceneName`: a bonus level counts
    // toward the hand's bonus levels; a small level adds the run's small levels to the hand's
    // and counts one level on.
    void recordWin(const std::string& sceneName) const;

    // Whether the composition screen must offer a bonus level now: at 10, 13, 16... completed
    // levels, never right after a bonus scene.
    bool isBonusLevel() const;

private:
    bool loadScene(const std::string& sceneName, bool bigCover);
};

}  // namespace glintmoor
