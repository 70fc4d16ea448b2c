#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/hands/Hand.h"

namespace glintmoor {

class Hovl_Laser2_new;

// What the fire and hide hands share: a particle beam that follows the finger by itself, and a
// ray test on the press and on each drag step that applies the power and opens the man's lock.
class HandParticleRay : public Hand {
public:
    ResourcePath laserPrefab;
    Ref<GameObject> shootAnchor;
    Ref<GameObject> hand;
    Ref<Hovl_Laser2_new> laser;

    void onPointerDown(const PointerEvent& touch) override;
    void onDrag(const PointerEvent& touch) override;
    void onPointerUp(const PointerEvent& touch) override;

    void updateDir(glm::vec3 finger);
    void check(glm::vec3 finger);
    void dismissLine();

protected:
    template <class Builder>
    static void addFields(Builder& builder) {
        builder.field("laserPrefab", &HandParticleRay::laserPrefab)
            .field("shootAnchor", &HandParticleRay::shootAnchor)
            .field("hand", &HandParticleRay::hand);
    }

    // The power's effect on the first object the ray met (the lock is check()'s).
    virtual void applyPower(GameObject& target) = 0;
};

}  // namespace glintmoor
