/*
 * Handles how a gunman looks for the man along the x axis, turns, shoots and dies. Sight is a ray
 * each way from the muzzle, and only the first thing met counts, so whatever stands in between
 * hides the man. Watch carries the results between calls, so rays are cast again only when the
 * muzzle moves or the physics world changes on the stretch already looked along. fire and die act
 * on the objects they are given and keep no state here.
 */
#include "game/level_objects/Gunman.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/beams/Hovl_Laser2_Enemy.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {
namespace {

// Sight passes through the help and body layers, so a companion standing in front does not hide
// the man.
int sightMask() {
    return ~LayerMask::getMask({TagLayer::LAYER_HELP, TagLayer::LAYER_BODY});
}

GameObject* firstAlong(const glm::vec3& muzzle, const glm::vec3& direction) {
    RaycastHit hit;
    if (!Physics::raycast(muzzle, direction, Physics::kInfinity, sightMask(), hit)) {
        return nullptr;
    }
    return hit.gameObject();
}

// firstAlong, also telling how far along the line the ray looked.
GameObject* firstAlong(const glm::vec3& muzzle, const glm::vec3& direction, float& looked) {
    RaycastHit hit;
    if (!Physics::raycast(muzzle, direction, Physics::kInfinity, sightMask(), hit)) {
        looked = std::max(looked, PhysicsWorld::kMaxQueryDistance);
        return nullptr;
    }
    looked = std::max(looked, hit.distance);
    return hit.gameObject();
}

// Accepts only an object that carries the Man component itself; null passes through as null.
GameObject* asMan(GameObject* object) {
    return object != nullptr && object->getComponent<Man>() != nullptr ? object : nullptr;
}

GameObject* manAlong(const glm::vec3& muzzle, const glm::vec3& direction) {
    return asMan(firstAlong(muzzle, direction));
}

}  // namespace

GameObject* Gunman::findMan(const glm::vec3& muzzle) {
    if (GameObject* man = manAlong(muzzle, glm::vec3(1.0f, 0.0f, 0.0f))) {
        return man;
    }
    return manAlong(muzzle, glm::vec3(-1.0f, 0.0f, 0.0f));
}

// The direction is normalized on a miss so that the end lies exactly sightReach away whatever its
// length; it must not be zero.
glm::vec3 Gunman::sightEnd(const glm::vec3& muzzle, const glm::vec3& direction) {
    RaycastHit hit;
    if (Physics::raycast(muzzle, direction, sightReach, sightMask(), hit)) {
        return hit.point;
    }
    return muzzle + glm::normalize(direction) * sightReach;
}

// Gives the same answer as the plain findMan, but from the cached rays while they still hold.
GameObject* Gunman::findMan(const glm::vec3& muzzle, Watch& watch) {
    PhysicsWorld& world = PhysicsWorld::current();
    // Asking brings the world up to date, as the first ray would.
    const std::uint64_t revision = world.queryRevision();
    bool changed = !watch.valid || watch.muzzle != muzzle;
    if (!changed) {
        // Only a change on the stretch of the line the rays looked along can alter what they
        // met: up to the first thing each met (which itself lies in the stretch), or as far as
        // they reach. The margin covers the rounding between a long ray and a short one.
        constexpr float kMargin = 0.01f;
        // With the muzzle at x 4, 2 looked behind and 3 ahead, the stretch checked runs from 1.99
        // to 7.01.
        const glm::vec3 lo(muzzle.x - watch.lookedBehind - kMargin, muzzle.y, muzzle.z);
        const glm::vec3 hi(muzzle.x + watch.lookedAhead + kMargin, muzzle.y, muzzle.z);
        changed = world.queriesChangedSince(watch.revision, lo, hi);
    }
    if (changed) {
        watch.valid = true;
        watch.muzzle = muzzle;
        watch.lookedAhead = 0.0f;
        watch.lookedBehind = 0.0f;
        watch.ahead = firstAlong(muzzle, glm::vec3(1.0f, 0.0f, 0.0f), watch.lookedAhead);
        // The ray behind is left for later, because a man found ahead settles the answer without
        // it. The sight ends are dropped too, as they came from the old world.
        watch.behindKnown = false;
        watch.behind = nullptr;
        watch.endsKnown = false;
    }
    // Nothing on the stretch changed up to now: what it saw holds until the next change.
    watch.revision = revision;
    if (GameObject* man = asMan(watch.ahead.get())) {
        return man;
    }
    // Cast at most once per refresh. It also widens lookedBehind, so later calls notice changes on
    // that side as well.
    if (!watch.behindKnown) {
        watch.behindKnown = true;
        watch.behind = firstAlong(muzzle, glm::vec3(-1.0f, 0.0f, 0.0f), watch.lookedBehind);
    }
    return asMan(watch.behind.get());
}

// Refreshes the watch only when it is unset or the muzzle has moved. World changes are noticed by
// findMan, so call that first for current ends.
void Gunman::sightEnds(const glm::vec3& muzzle, Watch& watch, glm::vec3& behind, glm::vec3& ahead) {
    if (!watch.valid || watch.muzzle != muzzle) {
        findMan(muzzle, watch);
    }
    if (!watch.endsKnown) {
        watch.endsKnown = true;
        watch.endBehind = sightEnd(muzzle, glm::vec3(-1.0f, 0.0f, 0.0f));
        watch.endAhead = sightEnd(muzzle, glm::vec3(1.0f, 0.0f, 0.0f));
        // The stretch must also cover what these two rays depended on, or a change there would
        // leave stale ends. If a man ahead kept the ray behind from being cast, lookedBehind is
        // still 0; muzzle x 4 and end x 1 raise it to 3.
        watch.lookedBehind = std::max(watch.lookedBehind, muzzle.x - watch.endBehind.x);
        watch.lookedAhead = std::max(watch.lookedAhead, watch.endAhead.x - muzzle.x);
    }
    behind = watch.endBehind;
    ahead = watch.endAhead;
}

void Gunman::face(Transform& self, const GameObject& target) {
    glm::vec3 angles = self.eulerAngles();
    // Only the yaw changes, to one of two values; a target at the same x counts as being on the
    // left.
    angles.y = target.transform().position().x > self.position().x ? 90.0f : -90.0f;
    self.setEulerAngles(angles);
}

void Gunman::fire(GameObject& target, const glm::vec3& muzzle, Hovl_Laser2_Enemy* laser) {
    glm::vec3 targetPos = target.transform().position();
    glm::vec3 beamPos = laser != nullptr ? laser->transform().position() : muzzle;
    float reach = glm::length(targetPos - beamPos);
    // A target exactly at the beam's position gives no direction, so +x stands in to keep the
    // later ray valid.
    glm::vec3 toTarget = reach > 0.0f ? targetPos - beamPos : glm::vec3(1.0f, 0.0f, 0.0f);
    if (laser != nullptr) {
        // Set before the beam is activated, so that its first update already has a length to draw.
        laser->MaxLength = reach;
        laser->gameObject().setActive(true);
    }
    if (Man* man = target.getComponent<Man>()) {
        man->Die(true);
    }
    // The beam goes through the companion: everyone standing on it dies with the man.
    for (const RaycastHit& hit :
         Physics::raycastAll(muzzle, toTarget, reach, Physics::kAllLayers)) {
        GameObject* object = hit.gameObject();
        if (object == nullptr) {
            continue;
        }
        if (Help* help = object->getComponent<Help>()) {
            help->Die(true);
        }
    }
}

// animator and blood may be null. The collider is disabled so the dead gunman no longer blocks
// rays or movement, and the rigidbody goes so that physics stops moving him.
void Gunman::die(GameObject& self, Animator* animator, GameObject* blood, bool showBlood) {
    if (animator != nullptr) {
        animator->setEnabled(false);
    }
    if (Collider* collider = self.getComponent<Collider>()) {
        collider->setEnabled(false);
    }
    if (Rigidbody* body = self.getComponent<Rigidbody>()) {
        Object::destroy(body);
    }
    SoundManager::Instance().playSound("dieMan" + std::to_string(Random::range(1, 5)));
    Vibration::vibrateShortStrong();
    if (blood != nullptr) {
        // A false showBlood also hides a pool that was already visible.
        blood->setActive(showBlood);
    }
}

}  // namespace glintmoor
