/*
 * Carries out the developer window's commands directly on the saved game and the level manager. A
 * typed amount passes through readAmount, which either yields coins or the key of a refusal, and
 * addCoin saves the new balance and reports the outcome through `say`. The unlock and level
 * commands take no typed input.
 */
#include "game/ui/dialogs/DialogDebug.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/HandType.h"
#include "game/core/LevelManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PrefManager.h"
#include "game/ui/BrushManager.h"

namespace glintmoor {

DialogDebug::Amount DialogDebug::readAmount(const std::string& typed, int balance) {
    std::int64_t value = 0;
    const char* first = typed.data();
    const char* last = first + typed.size();
    // Written numbers may carry a plus sign, which from_chars does not take.
    if (typed.size() > 1 && typed[0] == '+' && typed[1] != '-') {
        ++first;
    }
    auto [end, error] = std::from_chars(first, last, value);
    // The end check refuses trailing characters: "12a" parses as 12 but stops before the last
    // character.
    if (typed.empty() || error != std::errc() || end != last) {
        return {std::nullopt, "debugCoinNotNumber"};
    }
    // A negative balance breaks every price check downstream, so lowering is not offered.
    if (value <= 0) {
        return {std::nullopt, "debugCoinNotPositive"};
    }
    // Subtracting from the limit in 64 bits avoids overflowing an int sum. With a balance of
    // 2147483600, 47 is accepted and 48 is refused.
    if (value > static_cast<std::int64_t>(INT_MAX) - balance) {
        return {std::nullopt, "debugCoinTooMany"};
    }
    return {static_cast<int>(value), ""};
}

void DialogDebug::say(const std::string& key, const std::string& value) {
    if (Text* message = messageTxt.get()) {
        message->text = LocalizationManager::Instance().getLocalizeStringFormat(key, value);
    }
}

void DialogDebug::addCoin() {
    const std::string typed = inputField ? inputField->text() : std::string();
    const int balance = PrefManager::getcoin();
    Amount amount = readAmount(typed, balance);
    if (!amount.coins) {
        Log::error("vrd DialogDebug.addCoin: refused \"" + typed + "\" (" + amount.refusal + ")");
        say(amount.refusal, typed);
        return;
    }
    PrefManager::setcoin(balance + *amount.coins);
    say("debugCoinAdded", std::to_string(*amount.coins));
}

void DialogDebug::unlockAllMan() {
    BrushManager& brushes = BrushManager::Instance();
    // Ordinary and progress skins are saved in separate lists, so each list is walked with its own
    // unlock call.
    for (const std::string& id : brushes.getAllBrush()) {
        PrefManager::unlockBrush(id);
    }
    for (const std::string& id : brushes.getAllProgressBrush()) {
        PrefManager::unlockProgressBrush(id);
    }
    // Past every progress man: the win dialog hides its meter from now on.
    PrefManager::setProgressManIndex(INT_MAX);
    say("debugUnlocked");
}

void DialogDebug::goToLevel(const std::string& hand) {
    std::optional<HandType> type = HandTypeFromName(hand);
    if (!type) {
        Log::error("vrd DialogDebug.goToLevel: no hand type named \"" + hand + "\"");
        return;
    }
    LevelManager& levels = LevelManager::Instance();
    levels.handType = *type;
    levels.finishSmallLevelCount = 0;
    // The upper bound is excluded, as the raffle in DialogPens also relies on, so the theme is 1
    // or 2. Hand, count and theme are set before goToLevel is called.
    levels.theme = Random::range(1, 3);
    levels.goToLevel(true);
}

}  // namespace glintmoor
