/*
 * Loads the two skin lists and answers whether normal brushes are still locked. The session
 * creates the manager on first use and runs init, which fills both lists and then grants the VIP
 * pair. The lists stay in memory, while unlocks are read from PrefManager at each question.
 */
#include "game/ui/BrushManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/core/GameSession.h"
#include "game/core/PrefManager.h"

namespace glintmoor {
namespace {

std::vector<std::string> readIds(const std::string& path) {
    std::vector<std::string> ids;
    std::optional<std::string> text = Resources::loadText(path);
    if (!text) {
        Log::error("vrd BrushManager: no brush list \"" + path + "\"");
        return ids;
    }
    std::string item;
    // The added newline flushes a last line that has no ending. Empty items are skipped, so a CR
    // LF pair or a blank line adds no id.
    for (char c : *text + "\n") {
        if (c == '\r' || c == '\n') {
            if (!item.empty()) {
                ids.push_back(item);
            }
            item.clear();
        } else {
            item += c;
        }
    }
    return ids;
}

bool contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

BrushManager& BrushManager::Instance() {
    return GameSession::current().part<BrushManager>([](BrushManager& m) { m.init(); });
}

void BrushManager::init() {
    brushes = readIds("ManOrder/ManOrder");
    progressBrushed = readIds("ManOrder/ManOrderProgress");
    // Either VIP counts as unlocked, so the grant runs only when both are absent.
    if (!isVipUnlocked()) {
        unlockVipMan();
    }
}

bool BrushManager::hasLockedNormalBrush() const {
    std::vector<std::string> unlocked = PrefManager::getUnlockedBrush();
    for (const char* vip : {vipMan, vipMan2}) {
        if (auto it = std::find(unlocked.begin(), unlocked.end(), vip); it != unlocked.end()) {
            unlocked.erase(it);
        }
    }
    // The 2 takes the VIPs out of the catalogue as well: 20 brushes with 9, 18 and five others
    // unlocked gives 5 < 18, true. Signed sizes turn an empty catalogue into -2, hence false,
    // where unsigned ones would wrap to a huge number.
    return static_cast<long>(unlocked.size()) < static_cast<long>(brushes.size()) - 2;
}

bool BrushManager::isVipUnlocked() {
    std::vector<std::string> unlocked = PrefManager::getUnlockedBrush();
    return contains(unlocked, vipMan) || contains(unlocked, vipMan2);
}

void BrushManager::unlockVipMan() {
    PrefManager::unlockBrush(vipMan);
    PrefManager::unlockBrush(vipMan2);
}

}  // namespace glintmoor
