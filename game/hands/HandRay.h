#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace glintmoor {

class Transform;

// What the pointing hands share: the ray from the tip of the arm through the finger's point on
// the play plane, the arm turning to the finger, and the beam made at the tip for each shot.
class HandRay {
public:
    // The ray goes on past the finger's point, so something behind it in line is still reached.
    static constexpr float length = 100.0f;
    // A released beam dissolves for this long before its object goes.
    static constexpr float beamDestroyDelay = 1.0f;

    // Every layer but the coins', which never stop a power.
    static int layerMask();
    // The first thing the ray from `shootAnchor` towards the finger's point meets; false without
    // one.
    static bool cast(const GameObject* shootAnchor, glm::vec3 finger, RaycastHit& hit);
    // The ray test every pointing hand runs: casts the ray and, on a hit, applies `power` to the
    // object hit and then opens the man's lock if that object is one. The lock is looked up
    // before the power acts, which may already be removing the object.
    static void strike(const GameObject* shootAnchor, glm::vec3 finger,
                       const std::function<void(GameObject& target)>& power);
    // Turns `arm` to face the finger's point.
    static void turn(GameObject* arm, glm::vec3 finger);
    // The beam template at the anchor's pose, under `parent`; null (logged) when it cannot be
    // made.
    static GameObject* createBeam(const std::string& laserPrefab, const GameObject* shootAnchor,
                                  Transform& parent);
    // A new shot's beam in place of the last one: the old beam's object goes at once and
    // `laser` names the new beam's component, or nothing when it cannot be made.
    template <class Beam>
    static void renewBeam(Ref<Beam>& laser, const std::string& laserPrefab,
                          const GameObject* shootAnchor, Transform& parent) {
        if (laser) {
            Object::destroy(&laser->gameObject());
        }
        laser.reset();
        if (GameObject* beam = createBeam(laserPrefab, shootAnchor, parent)) {
            laser = beam->getComponent<Beam>();
        }
    }
};

}  // namespace glintmoor
