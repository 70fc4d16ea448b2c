#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class GameObject;
class Text;

// What the ad-mediation stand-in puts on screen: a full-screen ad is a dark page over
// everything, with a countdown and then a close button ("AdPlaceholder/Close"), and the banner
// a strip along the bottom. The page takes every touch, as a real ad does.
class AdPlaceholder : public Component {
public:
    static constexpr int sortingOrder = 3000;
    // The banner's height on the 1080x1920 reference canvas.
    static constexpr float bannerHeight = 160.0f;

    static GameObject* build(bool rewarded);
    static GameObject* buildBanner();
    // A full-screen ad's page is on screen. On a phone the ad is a screen of its own and the game
    // hears of its end only through the network's close (or by getting the screen back); this is
    // the stand-in's way of telling the second.
    static bool fullScreenShowing();

    Ref<Text> countdown;
    Ref<GameObject> closeButton;

    void update() override;

private:
    static Ref<GameObject>& page_();
};

}  // namespace glintmoor
