#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// The dialog that closes a won run or bonus level, and the one place where a level's coins are
// paid: the base of 80 plus the coins picked up, or that sum times the segment a swinging pointer
// rests on when the player watches a video for it. It also moves the saved level counters on,
// fills the progress-man meter by a fifth, and then goes back to the composition screen.
class DialogWin : public Dialog {
public:
    static constexpr int baseCoinCount = 80;
    // The meter's animation.
    static constexpr float manProgressTime = 0.5f;
    // With the meter filling, the lower part waits for it and then pops in.
    static constexpr float secondContentDelay = 0.5f;
    static constexpr float secondContentScaleTime = 0.15f;
    // How long the plain continue button hides, so the video offer is seen first.
    static constexpr float nextBtnDelay = 2.0f;
    static constexpr float nextBtnDelayWithMeter = 2.5f;
    static constexpr const char* videoFrom = "wincoinsmultiplierrv";

    static void registerType(ComponentRegistry& registry);

    // One multiplier per pointer segment.
    std::vector<int> multFactor{2, 3, 5, 8, 5, 3, 2};
    // Marker i is the left edge of segment i, left to right.
    std::vector<Ref<GameObject>> segmentItems;
    Ref<GameObject> pointer;
    Ref<Animator> pointerAnimator;
    Ref<Button> adsBtn;
    Ref<Button> nextBtn;
    Ref<Text> videoAddNumTxt;
    Ref<Text> baseAddNumTxt;
    Ref<GameObject> adsIcon;
    Ref<Image> manProgressBg;
    Ref<Image> manProgressImg;
    Ref<Text> manProgressTxt;
    // The reward buttons and the pointer bar; its Animator is its entrance.
    Ref<GameObject> secondContentObj;
    // Coins picked up in the batch's levels, set between GetDialog and ShowDialog.
    int bonusCoinCount = 0;
    bool canUpdateVideoAddNum = true;
    int adsMultFactor = 0;
    bool isFistLevel = false;
    // A video paid or a skin was completed: no interstitial on leaving.
    bool videoShowed = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // False when every progress man is already earned (the meter is then hidden).
    bool updateProgressManStatus();
    Routine updateVideoAddNum();
    // Freezes the pointer and the multiplier, so the amount shown is the amount paid.
    void stopMark();
    void onRewardAds();
    void onRewardVideo(const std::string& source);
    void onNext();
    void goNext();
    void showReview();

    // The base and pointed-at sums.
    int baseReward() const { return bonusCoinCount + baseCoinCount; }
    // Set once a payout has begun: the reward is paid exactly once.
    bool paid() const { return paid_; }

private:
    void readPointer();
    void showMeter(float value);
    void pay(int amount);
    void onMeterFull(const std::string& manID);

    bool paid_ = false;
    float meterValue_ = 0.0f;
};

}  // namespace glintmoor
