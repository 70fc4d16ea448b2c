#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"

namespace glintmoor {

// The ad network behind the ads manager: readiness, loads and shows of each format, and the
// network's notifications as listener lists. The base does nothing and has nothing ready; the
// concrete controller tells the lists, possibly from the network's own thread, so a listener
// must post anything that touches the game to the main thread. The lists are filled once, when
// the ads manager is created, and stay so: nothing adds to them while the network tells them.
class AdsControllerBase : public Component {
public:
    ListenerList<> onInterstitialClosed;
    ListenerList<> onRewardVideoLoaded;
    ListenerList<> onRewardVideoClose;
    ListenerList<> onRewardVideoComplete;
    ListenerList<> onRewardVideoClick;
    ListenerList<> onInterstitialClick;
    ListenerList<> onNativeAdLoaded;
    ListenerList<std::string> onNativeAdClick;
    // A shown ad that could not be displayed: no close follows, so whoever froze the game for
    // it must hear this to let go.
    ListenerList<> onInterstitialShowFailed;
    ListenerList<> onRewardVideoShowFailed;

    // The network adapter singleton.
    static AdsControllerBase& getAdsController();

    virtual bool showInterstitial() { return false; }
    virtual bool isInterstitialReady() { return false; }
    virtual void loadInterstitial() {}
    virtual bool isRewardVideoReady() { return false; }
    virtual bool showRewardVideo() { return false; }
    virtual void loadRewardedVideo() {}
    virtual void showBanner() {}
    virtual void setBannerVisibility(bool /*visible*/) {}
    virtual void removeBanner() {}
    virtual void loadNativeAd() {}
    virtual bool isNativeAdReady() { return false; }
    virtual void showNativeAd() {}
    virtual void dismissNativeAd() {}
};

}  // namespace glintmoor
