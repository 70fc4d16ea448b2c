/*
 * Colours one icon per hand and writes a met-out-of-total caption from the hand catalogue. The
 * work is in refresh(), which start() runs once and the language event runs again. The
 * subscription made in awake() captures this object, so onDestroy() has to remove it or a later
 * language change would call into a destroyed shelf.
 */
#include "game/compose/PowerShelf.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ComposeManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PrefManager.h"

namespace glintmoor {
namespace {

// A hand not met yet shows as a pale blue shadow of itself.
constexpr glm::vec4 kSilhouette{0.42f, 0.52f, 0.75f, 0.5f};

}  // namespace

bool PowerShelf::met(const std::string& handType) {
    return handType == HandTypeName(HandType::ICE) || PrefManager::isHandDescShowed(handType);
}

void PowerShelf::awake() {
    LocalizationManager::Instance().onLanguageChanged.add(this, [this] { refresh(); });
}

void PowerShelf::onDestroy() {
    LocalizationManager::Instance().onLanguageChanged.removeOwner(this);
}

void PowerShelf::start() {
    refresh();
}

void PowerShelf::refresh() {
    // Names are gathered without repeats because the catalogue may list one hand type under
    // several pairs: two ICE entries and one FIRE entry count as 2, not 3.
    std::vector<std::string> types;
    for (const HandConfig& config : ComposeManager::Instance().allHandConfig.handConfigs) {
        const std::string name = HandTypeName(config.handType);
        if (std::find(types.begin(), types.end(), name) == types.end()) {
            types.push_back(name);
        }
    }
    int count = 0;
    for (const std::string& type : types) {
        count += met(type) ? 1 : 0;
    }
    for (const Ref<Image>& icon : icons) {
        if (icon) {
            icon->color = met(icon->gameObject().name()) ? glm::vec4(1.0f) : kSilhouette;
        }
    }
    if (caption) {
        caption->text = LocalizationManager::Instance().getLocalizeStringFormat(
            "composePowers", count, static_cast<int>(types.size()));
    }
}

}  // namespace glintmoor
