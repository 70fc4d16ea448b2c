/*
 * Reads and writes the player's saved progress and settings as typed values in the shared
 * key-value store. Getters pass a default for a key that was never written, and setters write
 * straight through. Both go by way of store(), which first makes sure that a failed save can put a
 * notice on the screen. Lists are kept as one joined string that splitList and appendToList take
 * apart and extend. Where a change is announced, the write comes first and the message second, so
 * a listener that reads back gets the new value.
 */
#include "game/core/PrefManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/MessageManager.h"
#include "game/core/Util.h"

namespace glintmoor {
namespace {

// These strings are the names under which existing saves hold their values, odd spellings such as
// "BgMusiceEnable" included. Changing one orphans the stored value, and the getter falls back to
// its default as if the player had never set it.
constexpr const char* kCurrentLevel = "current_level";
constexpr const char* kTotalLevelPassed = "totalLevelPassed";
constexpr const char* kSmallLevelPrefix = "smallLevel_";
constexpr const char* kBonusLevelPrefix = "BonusLevel_";
constexpr const char* kHandDescShowedPrefix = "isHandDescShowed_";
constexpr const char* kCoin = "coin";
constexpr const char* kSourceShowed = "sourceShowed";
constexpr const char* kCurrentBrush = "current_brush";
constexpr const char* kUnlockedBrushes = "unlockedBrushes";
constexpr const char* kProgressManIndex = "progressManIndex";
constexpr const char* kProgressManValue = "progressManValue";
constexpr const char* kUnlockedProgressBrushes = "unlockedProgressBrushes";
constexpr const char* kFreeGiftClaimTime = "FreeGiftClaimTime";
constexpr const char* kFreeGiftFirstClaimed = "FreeGiftFirstClaimed";
constexpr const char* kUserInstallTime = "UserInstallTime";
constexpr const char* kVibrateEnable = "VibrateEnable";
constexpr const char* kNotificationEnable = "NotificationEnable";
constexpr const char* kBgMusiceEnable = "BgMusiceEnable";
constexpr const char* kSoundEnable = "SoundEnable";
constexpr const char* kLocalization = "Localization_lan";

// List defaults are written in joined form: "RUBBER.ICE" reads as the two items "RUBBER" and
// "ICE".
constexpr const char* kSourceShowedDefault = "RUBBER.ICE";
constexpr const char* kBrushListDefault = "1";

void showUnsavedNotice() {
    // With no engine running there is nothing to show the notice in, and the Engine::current()
    // call further down counts on one being there.
    if (Engine::currentOrNull() == nullptr) {
        return;
    }
    GameObject* notice = Resources::instantiate(PrefManager::unsavedNoticePath);
    if (notice == nullptr) {
        return;
    }
    // The failing write is often the win's, just before the next scene loads.
    Engine::current().scenes().dontDestroyOnLoad(*notice);
    // The notice outlives scene changes, so this delayed destroy is what takes it off the screen,
    // 4 seconds on.
    Object::destroy(notice, PrefManager::unsavedNoticeSeconds);
}

KeyValueStore& store() {
    KeyValueStore& shared = KeyValueStore::shared();
    // The listener is attached on first use, before the caller's read or write, so even the first
    // failing write made through here is reported. One that is already set stays.
    if (!shared.hasUnsavedListener()) {
        shared.setUnsavedListener(showUnsavedNotice);
    }
    return shared;
}

// Nobody listening is normal (no coin label in the scene), so the result is not checked.
void publish(const MessageManager::Message<>& message) {
    (void)MessageManager::instance().Publish(message);
}

// Splits at every "." and keeps empty items: "1..3" is "1", "", "3".
std::vector<std::string> splitList(const std::string& joined) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = joined.find('.', start);
        // The text after the last dot is an item too, so the result always holds at least one: a
        // text without a dot comes back whole, and an empty text as one empty item.
        if (dot == std::string::npos) {
            items.push_back(joined.substr(start));
            return items;
        }
        items.push_back(joined.substr(start, dot - start));
        start = dot + 1;
    }
}

// Appends when the item is new; the default only seeds a key that was never written.
bool appendToList(const char* key, const char* defaultValue, const std::string& item) {
    std::string joined = store().getString(key, defaultValue);
    std::vector<std::string> items = splitList(joined);
    // Whole items are compared, not pieces of the joined text: with "10.2" stored, "1" is still
    // new.
    if (std::find(items.begin(), items.end(), item) != items.end()) {
        return false;
    }
    // The first append stores the default along with the item: unlocking "3" on a fresh save
    // writes "1.3", so brush "1" stays in the list once the key exists.
    store().setString(key, joined + "." + item);
    return true;
}

}  // namespace

int PrefManager::getCurrentLevel() {
    return store().getInt(kCurrentLevel, 0);
}
void PrefManager::setCurrentLevel(int level) {
    store().setInt(kCurrentLevel, level);
}

int PrefManager::getTotalLevelPassed() {
    return store().getInt(kTotalLevelPassed, 0);
}
void PrefManager::setTotalLevelPassed(int count) {
    store().setInt(kTotalLevelPassed, count);
}
void PrefManager::addTotalLevelPassed(int count) {
    setTotalLevelPassed(saturatingAdd(getTotalLevelPassed(), count));
}

int PrefManager::saturatingAdd(int a, int b) {
    // Widening to 64 bits before the addition keeps the sum itself from overflowing, which for int
    // would be undefined. 2147483647 + 1 becomes 2147483648 and is clamped back to 2147483647.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

int PrefManager::getSmallLevel(const std::string& handType) {
    return store().getInt(kSmallLevelPrefix + handType, 0);
}
void PrefManager::setSmallLevel(const std::string& handType, int level) {
    store().setInt(kSmallLevelPrefix + handType, level);
}

int PrefManager::getBonusLevel(const std::string& handType) {
    return store().getInt(kBonusLevelPrefix + handType, 0);
}
void PrefManager::setBonusLevel(const std::string& handType, int level) {
    store().setInt(kBonusLevelPrefix + handType, level);
}

bool PrefManager::isHandDescShowed(const std::string& handType) {
    return store().getInt(kHandDescShowedPrefix + handType, 0) != 0;
}
void PrefManager::setHandDescShowed(const std::string& handType) {
    store().setInt(kHandDescShowedPrefix + handType, 1);
}

int PrefManager::getcoin() {
    return store().getInt(kCoin, 0);
}
// The message goes out even when the amount is unchanged, and the amount is stored as given, with
// no limit applied here.
void PrefManager::setcoin(int coin) {
    store().setInt(kCoin, coin);
    publish(MessageManager::COIN_UPDATE);
}

std::vector<std::string> PrefManager::getSourceShowed() {
    return splitList(store().getString(kSourceShowed, kSourceShowedDefault));
}
void PrefManager::setSourceShowed(const std::string& source) {
    appendToList(kSourceShowed, kSourceShowedDefault, source);
}

std::string PrefManager::getCurrentBrush() {
    return store().getString(kCurrentBrush, "1");
}
void PrefManager::setCurrentBrush(const std::string& ID) {
    store().setString(kCurrentBrush, ID);
    publish(MessageManager::BRUSH_CHANGE);
}

std::vector<std::string> PrefManager::getUnlockedBrush() {
    return splitList(store().getString(kUnlockedBrushes, kBrushListDefault));
}
void PrefManager::unlockBrush(const std::string& id) {
    if (appendToList(kUnlockedBrushes, kBrushListDefault, id)) {
        publish(MessageManager::BRUSH_UNLOCKED);
    }
}

std::vector<std::string> PrefManager::getUnlockedProgressBrush() {
    return splitList(store().getString(kUnlockedProgressBrushes, kBrushListDefault));
}
// This list and the one of unlockBrush share a message without arguments, so a listener has to
// read the lists to learn which one grew.
void PrefManager::unlockProgressBrush(const std::string& id) {
    if (appendToList(kUnlockedProgressBrushes, kBrushListDefault, id)) {
        publish(MessageManager::BRUSH_UNLOCKED);
    }
}

int PrefManager::getProgressManIndex() {
    return store().getInt(kProgressManIndex, 0);
}
void PrefManager::setProgressManIndex(int index) {
    store().setInt(kProgressManIndex, index);
}

float PrefManager::getProgressManValue() {
    return store().getFloat(kProgressManValue, 0.0f);
}
void PrefManager::setProgressManValue(float value) {
    store().setFloat(kProgressManValue, value);
}

void PrefManager::setFreeGiftClaimTime() {
    store().setInt(kFreeGiftClaimTime, Util::GetCurrentTime());
}
int PrefManager::getFreeGiftClaimTime() {
    return store().getInt(kFreeGiftClaimTime, 0);
}

void PrefManager::setFreeGiftFirstClaimed() {
    store().setInt(kFreeGiftFirstClaimed, 1);
}
bool PrefManager::isFreeGiftFirstClaimed() {
    return store().getInt(kFreeGiftFirstClaimed, 0) == 1;
}

void PrefManager::setUserInstallTime() {
    store().setInt(kUserInstallTime, Util::GetCurrentTimeInDays());
}
int PrefManager::getUserInstallTime() {
    // The fallback is worked out at the call and not stored, so until setUserInstallTime has run
    // the answer moves on with the calendar.
    return store().getInt(kUserInstallTime, Util::GetCurrentTimeInDays());
}

void PrefManager::setVibrateEnable(bool on) {
    store().setInt(kVibrateEnable, on ? 1 : 0);
}
bool PrefManager::isVibrateEnable() {
    // For a player who has never touched the settings, vibration and sound are on, background
    // music and notifications off.
    return store().getInt(kVibrateEnable, 1) == 1;
}

void PrefManager::setNotificationEnable(bool on) {
    store().setInt(kNotificationEnable, on ? 1 : 0);
}
bool PrefManager::isNotificationEnable() {
    return store().getInt(kNotificationEnable, 0) == 1;
}

void PrefManager::setBgMusiceEnable(bool on) {
    // SoundManager answers the message by reading this key again, so publishing before the write
    // would leave it on the old setting.
    store().setInt(kBgMusiceEnable, on ? 1 : 0);
    publish(MessageManager::MUSIC_STATUS_CHANGE);
}
bool PrefManager::isBgMusiceEnable() {
    return store().getInt(kBgMusiceEnable, 0) == 1;
}

void PrefManager::setSoundEnable(bool enable) {
    store().setInt(kSoundEnable, enable ? 1 : 0);
    publish(MessageManager::SOUND_STATUS_CHANGE);
}
bool PrefManager::isSoundEnable() {
    return store().getInt(kSoundEnable, 1) != 0;
}

void PrefManager::setLocalization(const std::string& lan) {
    store().setString(kLocalization, lan);
}
std::string PrefManager::getLocalizetion() {
    return store().getString(kLocalization, "");
}

}  // namespace glintmoor
