#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/core/BaseController.h"
#include "game/core/HandSource.h"
#include "game/core/HandType.h"

namespace glintmoor {

class ComponentRegistry;
class ForVideoMergeEffect;
class HandComposeIceAnim;
class SourceUI;
class SpriteRenderer;
class Text;

// The home screen: lays out the offered materials in a row, lets the player choose two that go
// together, merges them into the hand they make, shows it, and then starts the run of levels
// with that hand.
class ComposeController : public BaseController {
public:
    static constexpr float sourceDisX = 1.53f;
    static constexpr glm::vec3 sourceCenterPos{0.0f, -6.24f, -1.0f};
    static constexpr int slotCount = 5;
    // While at most this many levels are won, only the pair of the hand unlocking now is pickable.
    static constexpr int forcedPairLevels = 10;
    static constexpr float flightTime = 0.2f;
    static constexpr float flightGrowth = 0.3f;  // a chosen slot ends 1.3 times its size
    static constexpr float composeDelay = 1.0f;
    static constexpr float mergeTime = 0.2f;
    static constexpr float revealTime = 1.8f;
    static constexpr float revealZoomTime = 0.4f;
    static constexpr float revealStartSize = 9.6f;
    static constexpr float revealSizeDrop = 1.2f;
    static constexpr float revealRise = 2.0f;
    static constexpr float departureTime = 4.5f;

    static void registerType(ComponentRegistry& registry);

    std::vector<glm::vec3> targetPos;
    Ref<GameObject> effectLeft;
    Ref<GameObject> effectRight;
    Ref<GameObject> composeEffect;
    Ref<GameObject> sourceComposeEffect;
    Ref<Text> contentTxt;
    Ref<GameObject> mask;
    Ref<GameObject> weaponEffect;
    Ref<SpriteRenderer> bgSr;
    ResourcePath bgSpForVideo;
    Ref<ForVideoMergeEffect> forVideoMergeEffect;
    std::vector<HandSource> sources;
    std::vector<Ref<SourceUI>> selectedSource;
    std::vector<Ref<SourceUI>> allSourceUI;
    Ref<HandComposeIceAnim> hand;

    void start() override;

    void checkSourceDialog();
    void showSource();
    void onSourceSelected(SourceUI* source);
    void onSoucreCanceled(SourceUI* source);
    void updateContentText();

    // The composition has been scheduled on this visit; no slot can be undone any more.
    bool composing() const { return composeScheduled_; }

private:
    static glm::vec3 slotPosition(int index);
    // Added to every slot's place so that a row of `count` slots is centred.
    static glm::vec3 rowShift(int count);
    void onFlightEnd(const Ref<SourceUI>& source);
    void onPutBack(const Ref<SourceUI>& source);
    // The slots' looks and touchability for what is chosen now.
    void refreshStatuses();
    void updateEffects();
    void compose();
    void reveal(HandType handType);
    void depart(HandType handType);

    bool composeScheduled_ = false;
    glm::vec3 cameraRest_{0.0f};
    Tween cameraShake_;
};

}  // namespace glintmoor
