#include "game/level_objects/Gunman.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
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

int sightMask() {
    return ~LayerMask::getMask({TagLayer::LAYER_HELP, TagLayer::LAYER_BODY});
}

GameObject* manAlong(const glm::vec3& muzzle, const glm::vec3& direction) {
    int mask = sightMask();
    RaycastHit hit;
    if (!Physics::raycast(muzzle, direction, Physics::kInfinity, mask, hit)) {
        return nullptr;
    }
    GameObject* object = hit.gameObject();
    return object != nullptr && object->getComponent<Man>() != nullptr ? object : nullptr;
}

}  // namespace

GameObject* Gunman::findMan(const glm::vec3& muzzle) {
    if (GameObject* man = manAlong(muzzle, glm::vec3(1.0f, 0.0f, 0.0f))) {
        return man;
    }
    return manAlong(muzzle, glm::vec3(-1.0f, 0.0f, 0.0f));
}

glm::vec3 Gunman::sightEnd(const glm::vec3& muzzle, const glm::vec3& direction) {
    RaycastHit hit;
    if (Physics::raycast(muzzle, direction, sightReach, sightMask(), hit)) {
        return hit.point;
    }
    return muzzle + glm::normalize(direction) * sightReach;
}

void Gunman::face(Transform& self, const GameObject& target) {
    glm::vec3 angles = self.eulerAngles();
    angles.y = target.transform().position().x > self.position().x ? 90.0f : -90.0f;
    self.setEulerAngles(angles);
}

void Gunman::fire(GameObject& target, const glm::vec3& muzzle, Hovl_Laser2_Enemy* laser) {
    glm::vec3 targetPos = target.transform().position();
    glm::vec3 beamPos = laser != nullptr ? laser->transform().position() : muzzle;
    float reach = glm::length(targetPos - beamPos);
    glm::vec3 toTarget = reach > 0.0f ? targetPos - beamPos : glm::vec3(1.0f, 0.0f, 0.0f);
    if (laser != nullptr) {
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
        blood->setActive(showBlood);
    }
}

}  // namespace glintmoor
