/*
 * Answers questions about hands and materials by scanning the loaded catalogue in order.
 * Instance() takes the manager from the current session and init() fills it from the resource.
 * getComposeSource() picks what to lay out, getMatchingSource() and getComposeResult() judge what
 * has been picked, and getHandForBonus() draws hands for a bonus. The stored level and the
 * introduction flags are read from PrefManager at each call, so results follow the player's
 * progress without a reload.
 */
#include "game/core/ComposeManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/core/GameSession.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PrefManager.h"

namespace glintmoor {
namespace {

bool contains(const std::vector<HandSource>& list, HandSource source) {
    return std::find(list.begin(), list.end(), source) != list.end();
}

std::string lookUp(const std::string& key) {
    return LocalizationManager::Instance().getLocalizeString(key);
}

}  // namespace

ComposeManager& ComposeManager::Instance() {
    return GameSession::current().part<ComposeManager>([](ComposeManager& m) { m.init(); });
}

ComposeManager::ComposeManager() {
    fillKeys();
}

void ComposeManager::init() {
    allHandConfig = AllHandConfig::load();
    fillKeys();
}

// Run by the constructor and again by init(); each assignment replaces the whole map, so repeating
// it changes nothing. A new hand or material needs its entries here, because the getters use at(),
// which throws std::out_of_range for a missing key.
void ComposeManager::fillKeys() {
    sourceDesc = {
        {HandSource::IRON, "sourceDesc_Gun"},        {HandSource::WOOD, "sourceDesc_Wood"},
        {HandSource::RUBBER, "sourceDesc_Glove"},    {HandSource::ICE, "sourceDesc_Ice"},
        {HandSource::BATTERY, "sourceDesc_Battery"}, {HandSource::POTION, "sourceDesc_Potion"},
        {HandSource::FIRE, "sourceDesc_Fire"},       {HandSource::HOLE, "sourceDesc_BlackHole"},
    };
    handDesc = {
        {HandType::ICE, "handDesc_ice"},       {HandType::DRAW, "handDesc_draw"},
        {HandType::HIDE, "handDesc_hide"},     {HandType::FIRE, "handDesc_fire"},
        {HandType::ZOOMIN, "handDesc_zoomin"},
    };
    // These keys are the English sentences themselves.
    handDesc2 = {
        {HandType::ICE, "Freeze water and guys"},
        {HandType::DRAW, "Draw line to become wall, bridge,etc."},
        {HandType::HIDE, "Disappear bad guys and stuffs"},
        {HandType::FIRE, "Burn bad guys and stuffs"},
        {HandType::ZOOMIN, "Resize all the guys and stuff"},
    };
}

std::string ComposeManager::getSourceDesc(HandSource handSource) const {
    return lookUp(sourceDesc.at(handSource));
}

std::string ComposeManager::getHandDesc(HandType handType) const {
    return lookUp(handDesc.at(handType));
}

std::string ComposeManager::getHandDesc2(HandType handType) const {
    return lookUp(handDesc2.at(handType));
}

std::optional<HandConfig> ComposeManager::getCurrentUnlockHand() const {
    const int level = PrefManager::getCurrentLevel();
    for (const HandConfig& config : allHandConfig.handConfigs) {
        if (config.unlockLevel == level) {
            return config;
        }
    }
    return std::nullopt;
}

// Hands unlocking now come first, then random earlier ones fill up to three. If RUBBER+ICE unlocks
// now and FIRE+WOOD and ICE+POTION are drawn, ICE is added once and five materials remain. The
// final shuffle makes the returned order random, so callers can't tell from it which materials are
// new.
std::vector<HandSource> ComposeManager::getComposeSource() const {
    const int level = PrefManager::getCurrentLevel();
    std::vector<HandConfig> earlier;
    std::vector<HandConfig> chosen;
    for (const HandConfig& config : allHandConfig.handConfigs) {
        if (config.unlockLevel < level) {
            earlier.push_back(config);
        } else if (config.unlockLevel == level) {
            chosen.push_back(config);
        }
    }
    // Erasing each drawn entry keeps it from being drawn twice. Early in the game `earlier` may
    // run out first, leaving fewer than three hands.
    while (chosen.size() < 3 && !earlier.empty()) {
        const int index = Random::range(0, static_cast<int>(earlier.size()));
        chosen.push_back(earlier[index]);
        earlier.erase(earlier.begin() + index);
    }
    std::vector<HandSource> sources;
    for (const HandConfig& config : chosen) {
        for (HandSource source : {config.mainSource, config.secondSource}) {
            if (!contains(sources, source)) {
                sources.push_back(source);
            }
        }
    }
    // Six appear only when three pairs share nothing. This must come before the shuffle: the last
    // element is then the second material of the last chosen hand, so the first two hands keep
    // both of theirs.
    if (sources.size() == 6) {
        sources.pop_back();
    }
    return ShuffleSourceList(sources);
}

std::vector<HandSource> ComposeManager::ShuffleSourceList(std::vector<HandSource>& sources) {
    std::vector<HandSource> shuffled;
    while (!sources.empty()) {
        const int index = Random::range(0, static_cast<int>(sources.size()));
        shuffled.push_back(sources[index]);
        sources.erase(sources.begin() + index);
    }
    return shuffled;
}

// A pair works both ways: for a RUBBER+ICE entry, asking for ICE yields RUBBER and asking for
// RUBBER yields ICE. An unpaired material gives an empty list.
std::vector<HandSource> ComposeManager::getMatchingSource(HandSource source) const {
    std::vector<HandSource> partners;
    for (const HandConfig& config : allHandConfig.handConfigs) {
        if (config.mainSource == source) {
            partners.push_back(config.secondSource);
        } else if (config.secondSource == source) {
            partners.push_back(config.mainSource);
        }
    }
    return partners;
}

// The order of `sources` doesn't matter and extra materials are ignored. A single material matches
// nothing, because parse() refuses entries whose two materials are equal. Where several entries
// fit, the first in the catalogue is returned.
std::optional<HandConfig> ComposeManager::getComposeResult(
    const std::vector<HandSource>& sources) const {
    for (const HandConfig& config : allHandConfig.handConfigs) {
        if (contains(sources, config.mainSource) && contains(sources, config.secondSource)) {
            return config;
        }
    }
    return std::nullopt;
}

std::vector<HandType> ComposeManager::getHandForBonus() const {
    // A hand type listed with several pairs is one choice, not several identical ones.
    std::vector<HandType> candidates;
    for (const HandConfig& config : allHandConfig.handConfigs) {
        if (std::find(candidates.begin(), candidates.end(), config.handType) != candidates.end()) {
            continue;
        }
        if (config.handType == HandType::ICE ||
            PrefManager::isHandDescShowed(HandTypeName(config.handType))) {
            candidates.push_back(config.handType);
        }
    }
    std::vector<HandType> offered;
    // The test passes at sizes 0, 1 and 2, so up to three hands are drawn. Removing each from the
    // candidates keeps them different.
    while (offered.size() <= 2 && !candidates.empty()) {
        const int index = Random::range(0, static_cast<int>(candidates.size()));
        offered.push_back(candidates[index]);
        candidates.erase(candidates.begin() + index);
    }
    return offered;
}

}  // namespace glintmoor
