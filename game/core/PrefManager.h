#pragma once

#include <string>
#include <vector>

namespace glintmoor {

// The one accessor of the saved game's core keys: level progress per hand type, coins, brushes
// and skins, the progress-man meter, gift times, the install day and the player's settings.
// Nothing is cached; every call goes to the store, so a write anywhere is seen by the next read.
//
// Booleans are stored as 1 and 0, lists as items joined with "." (an item never holds a "."),
// and per-hand keys end in the HandType member name ("smallLevel_DRAW"). Main thread only.
class PrefManager {
public:
    // Shown once, for a few seconds over everything, when the saved game cannot be written (a
    // full disk, a read-only folder): the progress is kept in memory and written when it can be.
    static constexpr const char* unsavedNoticePath = "UI/SaveNotice";
    static constexpr float unsavedNoticeSeconds = 4.0f;

    static int getCurrentLevel();
    static void setCurrentLevel(int level);
    static int getTotalLevelPassed();
    static void setTotalLevelPassed(int count);
    // Adds to the count, stopping at the largest int instead of wrapping to a negative one.
    static void addTotalLevelPassed(int count);

    // a + b held to the range of an int: counters saturate, a saved game never wraps.
    static int saturatingAdd(int a, int b);

    static int getSmallLevel(const std::string& handType);
    static void setSmallLevel(const std::string& handType, int level);
    static int getBonusLevel(const std::string& handType);
    static void setBonusLevel(const std::string& handType, int level);
    static bool isHandDescShowed(const std::string& handType);
    static void setHandDescShowed(const std::string& handType);

    // Publishes COIN_UPDATE after writing.
    static int getcoin();
    static void setcoin(int coin);

    static std::vector<std::string> getSourceShowed();
    static void setSourceShowed(const std::string& source);

    // Publishes BRUSH_CHANGE after writing.
    static std::string getCurrentBrush();
    static void setCurrentBrush(const std::string& ID);

    // The unlocks publish BRUSH_UNLOCKED, but only when the id was not yet in the list.
    static std::vector<std::string> getUnlockedBrush();
    static void unlockBrush(const std::string& id);
    static std::vector<std::string> getUnlockedProgressBrush();
    static void unlockProgressBrush(const std::string& id);

    static int getProgressManIndex();
    static void setProgressManIndex(int index);
    static float getProgressManValue();
    static void setProgressManValue(float value);

    // Stores the local-clock second of now.
    static void setFreeGiftClaimTime();
    static int getFreeGiftClaimTime();
    static void setFreeGiftFirstClaimed();
    static bool isFreeGiftFirstClaimed();

    // The local-clock day of now; until it has been stored, today counts as the install day.
    static void setUserInstallTime();
    static int getUserInstallTime();

    static void setVibrateEnable(bool on);
    static bool isVibrateEnable();
    static void setNotificationEnable(bool on);
    static bool isNotificationEnable();
    // Publishes MUSIC_STATUS_CHANGE after writing.
    static void setBgMusiceEnable(bool on);
    static bool isBgMusiceEnable();
    // Publishes SOUND_STATUS_CHANGE after writing.
    static void setSoundEnable(bool enable);
    static bool isSoundEnable();

    static void setLocalization(const std::string& lan);
    static std::string getLocalizetion();
};

}  // namespace glintmoor
