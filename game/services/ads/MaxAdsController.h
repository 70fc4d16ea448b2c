#pragma once

#include <atomic>
#include <string>

#include "engine/core/Timer.h"
#include "game/services/ads/AdsControllerBase.h"

namespace glintmoor {

// The ad network adapter over the ad-mediation SDK: interstitials, rewarded videos and the
// banner by their ad-unit ids (settings "ads.videoID" and the like), at most one load of each
// format in flight, a pause of 11 s real time after a failed or impossible load, and the SDK's
// notifications turned into the base's listener lists. The notifications arrive on the SDK's
// thread: there this only flips its flags and tells the lists; its log lines, the next loads and
// the retry timers go to the main thread.
class MaxAdsController : public AdsControllerBase {
public:
    static constexpr float retryTimeInterval = 11.0f;

    // Creates the surviving "MaxAdsController" object on first use.
    static MaxAdsController& instance();
    static MaxAdsController* existing();

    std::string videoID;
    std::string interstitialID;
    std::string bannerID;
    std::string nativeID;
    std::atomic<bool> isLoadingRewardVideo = false;
    std::atomic<bool> isLoadingIntersitital = false;
    bool isInRetryInterstitial = false;
    bool isInRetryRewardVideo = false;
    bool isBannerInited = false;

    void awake() override;
    void onDestroy() override;

    bool showInterstitial() override;
    bool isInterstitialReady() override;
    void loadInterstitial() override;
    bool isRewardVideoReady() override;
    bool showRewardVideo() override;
    void loadRewardedVideo() override;
    void showBanner() override;
    void removeBanner() override;
    void loadNativeAd() override {}
    bool isNativeAdReady() override { return false; }
    void showNativeAd() override {}
    void dismissNativeAd() override {}

    void retryLoadInterstitial();
    void retryLoadRewardVideo();

private:
    void registerHandlers();

    Timer retryInterstitial_;
    Timer retryRewardVideo_;
};

}  // namespace glintmoor
