/*
 * Decides which level scene comes next and asks a scene cover to load it. The level list text is
 * split into a normal and a bonus table, then arranged by the remote orders into one list of level
 * numbers per hand type. goToLevel and goToBonus index those lists with saved counters that
 * recordWin moves on, wrapping at the end so play never runs out. A list that cannot be read
 * leaves both maps empty, and going to a level then logs and returns false.
 */
#include "game/core/LevelManager.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/core/GameSession.h"
#include "game/core/LevelData.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"

namespace glintmoor {
namespace {

using Table = std::map<int, std::vector<HandType>>;

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\f\v") == std::string_view::npos;
}

bool contentError(std::size_t lineNumber, const std::string& reason) {
    Log::error(std::string("vrd ") + LevelManager::levelConfigPath + " line " +
               std::to_string(lineNumber) + ": " + reason + "; no level is playable");
    return false;
}

// Sorts the lines into the normal table (before the first "==" line) and the bonus table
// (everything after it), remembering each number's line to report a repeat.
bool readTables(std::string_view text, Table& normal, Table& bonus) {
    // A UTF-8 byte order mark would otherwise become part of the first line and spoil its JSON.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    std::map<int, std::size_t> normalLines;
    std::map<int, std::size_t> bonusLines;
    bool inBonus = false;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    // The bound includes size() so that text after the last line break, even none, is still taken
    // as a line. For "a\n" the passes start at 0 and 2, the second is blank, and pos then becomes
    // 3 and ends the loop.
    while (pos <= text.size()) {
        ++lineNumber;
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (end == std::string_view::npos) {
            pos = text.size() + 1;
        } else {
            // "\r\n" ends one line; a lone "\r" or "\n" does too.
            pos = end +
                  ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        }
        if (isBlank(line)) {
            continue;
        }
        // Further separator lines change nothing: once in the bonus part, the reader stays there.
        if (line.starts_with("==")) {
            inBonus = true;
            continue;
        }
        std::string reason;
        std::optional<LevelData> data = LevelData::parse(line, reason);
        if (!data) {
            return contentError(lineNumber, "the entry " + reason);
        }
        // Repeats are looked for per table, so a normal and a bonus level may share a number.
        Table& table = inBonus ? bonus : normal;
        std::map<int, std::size_t>& lines = inBonus ? bonusLines : normalLines;
        auto [seen, inserted] = lines.emplace(data->level, lineNumber);
        if (!inserted) {
            return contentError(lineNumber, std::string(inBonus ? "bonus" : "normal") + " level " +
                                                std::to_string(data->level) +
                                                " is listed again (first on line " +
                                                std::to_string(seen->second) + ")");
        }
        table.emplace(data->level, std::move(data->handTypes));
    }
    return true;
}

// Numbers of the order that the table lacks are skipped; a number given twice plays twice.
std::map<HandType, std::vector<int>> arrange(const Table& table, const std::vector<int>& order) {
    std::map<HandType, std::vector<int>> lists;
    for (int number : order) {
        auto entry = table.find(number);
        if (entry == table.end()) {
            continue;
        }
        // With levels 5 [ICE] and 9 [ICE, FIRE], the order 5, 9, 5 gives ICE the list 5, 9, 5 and
        // FIRE the list 9.
        for (HandType type : entry->second) {
            lists[type].push_back(number);
        }
    }
    return lists;
}

// The counters never go negative in play, but a hand-edited save must not index out of range.
int wrap(std::int64_t k, std::size_t size) {
    // C++ remainders take the sign of k, hence the second step: for k = -1 and n = 4, -1 + 4 = 3
    // gives index 3, and k = 7 gives 3 + 4 = 7, then 3 again. The size must not be 0; both callers
    // turn away empty lists first.
    auto n = static_cast<std::int64_t>(size);
    return static_cast<int>(((k % n) + n) % n);
}

}  // namespace

LevelManager& LevelManager::Instance() {
    // A failed init is not retried on later calls: the manager already belongs to the session and
    // stays there with empty lists.
    return GameSession::current().part<LevelManager>([](LevelManager& m) { m.init(); });
}

bool LevelManager::init() {
    std::optional<std::string> text = Resources::loadText(levelConfigPath);
    if (!text) {
        levelInfo.clear();
        bonusInfo.clear();
        Log::error(std::string("vrd LevelManager: cannot read ") + levelConfigPath +
                   "; no level is playable");
        return false;
    }
    if (!init(*text)) {
        return false;
    }
    // An entry whose scene is missing would load nothing and leave the player on the level just
    // won; it is reported and left out, and the rest of the list plays.
    auto leaveOutMissing = [](std::map<HandType, std::vector<int>>& lists, const char* prefix) {
        // One set serves all hand types, so a missing scene is logged once per map even when
        // several hands or a repeated order number lead to it.
        std::set<int> reported;
        for (auto& [type, numbers] : lists) {
            std::erase_if(numbers, [&](int number) {
                const std::string scene = prefix + std::to_string(number);
                if (Resources::exists("scenes/" + scene)) {
                    return false;
                }
                if (reported.insert(number).second) {
                    Log::error(std::string("vrd ") + levelConfigPath + ": " + scene +
                               " has no scene file; it is left out of the level lists");
                }
                return true;
            });
        }
        // A hand whose last level was left out loses its key as well.
        std::erase_if(lists, [](const auto& entry) { return entry.second.empty(); });
    };
    leaveOutMissing(levelInfo, levelScenePrefix);
    leaveOutMissing(bonusInfo, bonusScenePrefix);
    return true;
}

// The maps are emptied before reading, so a bad text cannot leave an earlier list in play. Scene
// files are not checked here, only in the overload that loads the resource.
bool LevelManager::init(const std::string& levelConfigText) {
    levelInfo.clear();
    bonusInfo.clear();
    Table normal;
    Table bonus;
    if (!readTables(levelConfigText, normal, bonus)) {
        return false;
    }
    std::shared_ptr<RemoteConfig> config = RemoteConfig::Instance();
    levelInfo = arrange(normal, config->getLevelOrder());
    bonusInfo = arrange(bonus, config->getBonusOrder());
    return true;
}

bool LevelManager::goToLevel(bool sceneAnimBig) {
    std::string name = HandTypeName(handType);
    auto list = levelInfo.find(handType);
    if (list == levelInfo.end() || list->second.empty()) {
        Log::error("vrd LevelManager.goToLevel: no level is playable with the hand " + name);
        return false;
    }
    // The saved counter stands still during a run, so the levels finished in it are added here.
    // With 7 saved, 1 finished and a list of 5, k is 8 and index 3 is played. Widening to 64 bits
    // first keeps a very large saved value from overflowing the sum.
    std::int64_t k =
        static_cast<std::int64_t>(PrefManager::getSmallLevel(name)) + finishSmallLevelCount;
    int level = list->second[wrap(k, list->second.size())];
    return loadScene(levelScenePrefix + std::to_string(level), sceneAnimBig);
}

bool LevelManager::goToBonus() {
    std::string name = HandTypeName(handType);
    auto list = bonusInfo.find(handType);
    if (list == bonusInfo.end() || list->second.empty()) {
        Log::error("vrd LevelManager.goToBonus: no bonus level is playable with the hand " + name);
        return false;
    }
    // Bonus levels have their own counter per hand, and recordWin saves it after each one, so
    // nothing is added here.
    int bonus = list->second[wrap(PrefManager::getBonusLevel(name), list->second.size())];
    return loadScene(bonusScenePrefix + std::to_string(bonus), true);
}

bool LevelManager::isBonusScene(const std::string& sceneName) {
    return sceneName.starts_with(bonusScenePrefix);
}

void LevelManager::recordWin(const std::string& sceneName) const {
    const std::string hand = HandTypeName(handType);
    if (isBonusScene(sceneName)) {
        PrefManager::setBonusLevel(hand, PrefManager::getBonusLevel(hand) + 1);
    } else {
        // Folds the run's finished levels into the hand's saved position, the same sum goToLevel
        // computed. finishSmallLevelCount is not reset here, so calling this again without a reset
        // would add it twice.
        PrefManager::setSmallLevel(hand, PrefManager::getSmallLevel(hand) + finishSmallLevelCount);
        // This count is shared by all hands and rises by one per call, however many small levels
        // the run had. A bonus win leaves it alone.
        PrefManager::setCurrentLevel(PrefManager::getCurrentLevel() + 1);
    }
}

bool LevelManager::isBonusLevel() const {
    int current = PrefManager::getCurrentLevel();
    // The first test keeps the difference from going negative. If the start were 5 and the
    // interval 3, counts 5, 8 and 11 would qualify. Since a bonus win does not raise the count,
    // lastLevelIsBonus is what stops a second bonus at the same count.
    return current >= bonusStartLevel && !lastLevelIsBonus &&
           (current - bonusStartLevel) % bonusLevelInterval == 0;
}

// True means a cover was given the scene, not that it has loaded. One cover never stands in for
// the other: when the one asked for is absent, the call ends in false.
bool LevelManager::loadScene(const std::string& sceneName, bool bigCover) {
    if (bigCover && SceneAnimCoverManager::Instance() != nullptr) {
        SceneAnimCoverManager::Instance()->LoadScene(sceneName);
        return true;
    }
    if (!bigCover && SceneAnimCoverManager2::Instance() != nullptr) {
        SceneAnimCoverManager2::Instance()->LoadScene(sceneName);
        return true;
    }
    // The persistent object carries both covers; the set-up has said so if it does not.
    const std::string name = bigCover ? "SceneAnimCoverManager" : "SceneAnimCoverManager2";
    // The message is logged only the first time this cover is found missing, while false comes
    // back on every call.
    GameSession::current().reportMissing(
        name, "vrd LevelManager: no " + name + " (the " + (bigCover ? "full-screen" : "light") +
                  " cover) to load " + sceneName + " from \"" +
                  Engine::current().scenes().activeScene().name() + "\"; no level loads uncovered");
    return false;
}

}  // namespace glintmoor
