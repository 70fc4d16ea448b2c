#pragma once

#include <cstddef>

#include "engine/core/Component.h"

namespace glintmoor {

// Mirrors the platform remote-settings key "ads" into a flag the ads code checks: the master
// switch that can turn every interstitial, rewarded video and banner off from the server.
class HelpManager : public Component {
public:
    // The session's copy of the switch: on until the service says otherwise.
    static bool& adsEnabled();

    void awake() override;
    void onDestroy() override;

private:
    void readAdsSwitch();

    std::size_t fetchedListener_ = 0;
};

}  // namespace glintmoor
