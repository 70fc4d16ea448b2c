#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level_objects/HandDealIce.h"

namespace glintmoor {

class Animator;
class ComponentRegistry;
class Rigidbody;

// The companion who must come to no harm: freezing, burning, hiding or killing him fails the
// level.
class Help : public HandDealIce {
public:
    static constexpr float failDelay = 1.0f;
    static constexpr const char* guideShowedKey = "help_guide_showed";

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> ice;
    Ref<GameObject> blood;
    Ref<GameObject> guide;
    Ref<Animator> animator;
    Ref<Rigidbody> rb;

    void awake() override;
    void start() override;
    void update() override;

    void toIce() override;
    void Die(bool showBlood);
    // Death in water: no blood, he slips in to `intoX` and sinks.
    void Drown(float intoX);
    void onFail();
    bool isDead() const { return _isDead; }

private:
    bool kill(bool showBlood);

    bool _isDead = false;
    bool pointerWasDown_ = false;
};

}  // namespace glintmoor
