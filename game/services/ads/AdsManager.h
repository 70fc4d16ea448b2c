#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/core/FunsigList.h"

namespace glintmoor {

// The one place through which the game asks for ads. Only the part the levels rely on exists so
// far: the readiness check run at level start and hand-over, and the rewarded-video outcome
// told to the listeners by source string, paid once the video has closed.
class AdsManager : public Component {
public:
    // Creates the surviving "AdsManager" object on first use.
    static AdsManager& Instance();
    // The manager if it has been created, for code that must not create it (teardown).
    static AdsManager* existing() { return instance_; }

    // Told the source string when a rewarded video closes, rewarded or not.
    FunsigList<std::string> onRewardVideoClose;
    // Told the source string when a rewarded video closed after its reward was granted.
    FunsigList<std::string> onRewardVideoComplete;

    // Source string of the rewarded video now showing.
    std::string videoFrom;
    // The network has granted the reward of the video now showing.
    bool rewarded = false;
    // The game time scale in force when the current ad was shown.
    float TimeScalePre = 1.0f;

    void awake() override;
    void onDestroy() override;

    // Makes the ads ready; the network adapter will fill it in.
    void check();

    // No ad network is connected yet: no video is ever ready, and requests are only logged, so
    // every caller takes its no-video path.
    bool isRewardVideoReady() const;
    // False when no video could be shown; callers with a button then show NoAdsTips.
    bool showRewardVideo(const std::string& from);
    // The manager decides itself whether one is shown; true when it was.
    bool showInterstitial(const std::string& from);

    // The network controller's notifications; they may arrive on any thread.
    void onRewardVideoComplete1();
    void onRewardVideoClose1();

private:
    static AdsManager* instance_;
};

}  // namespace glintmoor
