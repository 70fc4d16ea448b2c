#pragma once

#include <string>
#include <vector>

namespace glintmoor {

// The catalogue of the man's skins: the normal brushes, bought with coins in the brush dialog,
// and the progress men, earned through the meter of the win dialog. Both lists come from text
// resources, one id a line, in the order of the shop's slots and of the meter.
class BrushManager {
public:
    static constexpr const char* vipMan = "9";
    static constexpr const char* vipMan2 = "18";
    // The meter's step per won level.
    static constexpr float progressManAddValue = 0.2f;

    // Created and initialised on first use; the catalogue is read once a run.
    static BrushManager& Instance();

    BrushManager() = default;
    BrushManager(const BrushManager&) = delete;
    BrushManager& operator=(const BrushManager&) = delete;

    // Reads both lists (a missing list is logged and stays empty) and gives a fresh game its two
    // VIP brushes.
    void init();

    std::vector<std::string> getAllBrush() const { return brushes; }
    std::vector<std::string> getAllProgressBrush() const { return progressBrushed; }
    // Some normal brush other than the two VIPs is still to be bought.
    bool hasLockedNormalBrush() const;
    static bool isVipUnlocked();
    static void unlockVipMan();

    std::vector<std::string> brushes;
    std::vector<std::string> progressBrushed;
};

}  // namespace glintmoor
