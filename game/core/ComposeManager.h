#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/AllHandConfig.h"
#include "game/core/HandConfig.h"

namespace glintmoor {

// The rules of composing a hand from two materials, over the authored catalogue: which
// materials the home screen lays out, which go together, what a pair makes, which hands a bonus
// level offers, and the text keys of hands and materials.
class ComposeManager {
public:
    // Created, and its catalogue loaded, on first use.
    static ComposeManager& Instance();

    // An empty catalogue with the key maps filled; the instance loads the authored one.
    ComposeManager();

    AllHandConfig allHandConfig;
    std::map<HandSource, std::string> sourceDesc;
    std::map<HandType, std::string> handDesc;
    std::map<HandType, std::string> handDesc2;

    void init();

    std::string getSourceDesc(HandSource handSource) const;
    std::string getHandDesc(HandType handType) const;
    std::string getHandDesc2(HandType handType) const;

    // The first hand that unlocks at the stored "current_level".
    std::optional<HandConfig> getCurrentUnlockHand() const;
    // The materials for the home screen's slots, in slot order: both materials of the hands
    // unlocking now, then those of earlier hands drawn at random, at most five.
    std::vector<HandSource> getComposeSource() const;
    // The same materials in random order; `sources` is left empty.
    static std::vector<HandSource> ShuffleSourceList(std::vector<HandSource>& sources);
    // Every partner of `source` in the catalogue, in catalogue order, repeats included.
    std::vector<HandSource> getMatchingSource(HandSource source) const;
    std::optional<HandConfig> getComposeResult(const std::vector<HandSource>& sources) const;
    // Up to three different hand types, in random order: ICE and the hands the player has been
    // introduced to.
    std::vector<HandType> getHandForBonus() const;

private:
    void fillKeys();
};

}  // namespace glintmoor
