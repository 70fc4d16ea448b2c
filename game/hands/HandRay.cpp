/*
 * Holds the stateless steps of a shot: turning the arm, creating the beam and casting the ray that
 * delivers a power. Both cast and strike start at the anchor, and strike adds the effect on the
 * object hit. The only thing remembered between calls is whether the missing anchor was logged,
 * and that lives in the game session.
 */
#include "game/hands/HandRay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/core/GameSession.h"
#include "game/core/LevelPlay.h"
#include "game/level_objects/Lock.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {
namespace {

// A session part of its own type: the missing anchor is said once a game.
struct NoAnchorTold {
    bool told = false;
};

}  // namespace

int HandRay::layerMask() {
    return ~LayerMask::getMask({TagLayer::LAYER_MONEY});
}

// Read hit only after a true result. The range is measured from the anchor, not from the finger:
// with the finger 30 units away, the ray still reaches 70 units beyond it.
bool HandRay::cast(const GameObject* shootAnchor, glm::vec3 finger, RaycastHit& hit) {
    if (shootAnchor == nullptr) {
        // Content fault; said once, not on every frame of a drag.
        bool& told = GameSession::current().part<NoAnchorTold>().told;
        if (!told) {
            told = true;
            Log::error("vrd HandRay: a pointing hand has no shoot anchor; it casts nothing");
        }
        return false;
    }
    glm::vec3 origin = shootAnchor->transform().position();
    glm::vec3 direction = finger - origin;
    // A finger exactly on the anchor gives no direction to cast in, so it counts as a miss.
    if (glm::length(direction) <= 0.0f) {
        return false;
    }
    return Physics::raycast(origin, direction, length, layerMask(), hit);
}

void HandRay::turn(GameObject* arm, glm::vec3 finger) {
    if (arm != nullptr) {
        arm->transform().lookAt(finger);
    }
}

GameObject* HandRay::createBeam(const std::string& laserPrefab, const GameObject* shootAnchor,
                                Transform& parent) {
    if (shootAnchor == nullptr) {
        Log::error("vrd HandRay: no shoot anchor to create the beam \"" + laserPrefab + "\" at");
        return nullptr;
    }
    const Transform& anchor = shootAnchor->transform();
    return Resources::instantiate(laserPrefab, anchor.position(), anchor.rotation(), &parent);
}

// The power runs synchronously and at most once per call, on the nearest object only. It must be
// callable, since invoking an empty std::function throws.
void HandRay::strike(const GameObject* shootAnchor, glm::vec3 finger,
                     const std::function<void(GameObject& target)>& power) {
    RaycastHit hit;
    if (!cast(shootAnchor, finger, hit)) {
        return;
    }
    GameObject* target = hit.gameObject();
    if (target == nullptr) {
        return;
    }
    Ref<Lock> lock = target->getComponent<Lock>();
    power(*target);
    if (lock) {
        lock->disappear();
    }
}

}  // namespace glintmoor
