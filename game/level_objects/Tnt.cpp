#include "game/level_objects/Tnt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/SoundManager.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"

namespace glintmoor {

void Tnt::onCollisionEnter(const Collision& collision) {
    if (glm::length(collision.relativeVelocity) >= explodeTriggerSpeed) {
        explode();
    }
}

void Tnt::explode() {
    // Two hard contacts in one step, or a fire beam on every drag step, would blow it up again
    // while its object waits for the end of the frame.
    if (exploded_) {
        return;
    }
    exploded_ = true;
    SoundManager::Instance().playSound(SoundManager::Sound::tnt);

    glm::vec3 center = transform().position();
    // The level lies in the x-y plane: a sphere swept through it from behind meets everything
    // within the radius, walls or not.
    glm::vec3 from = center - glm::vec3(0.0f, 0.0f, blastBackOffset);
    std::vector<RaycastHit> hits = Physics::sphereCastAll(
        from, blastRadius, glm::vec3(0.0f, 0.0f, 1.0f), Physics::kInfinity, Physics::kAllLayers);
    for (const RaycastHit& hit : hits) {
        GameObject* object = hit.gameObject();
        if (object == nullptr) {
            continue;
        }
        if (Man* man = object->getComponent<Man>()) {
            man->Die(false);
        }
        if (Enemy1* enemy = object->getComponent<Enemy1>()) {
            enemy->die(false);
        }
        if (Enemy2* enemy = object->getComponent<Enemy2>()) {
            enemy->die(false);
        }
        if (Help* help = object->getComponent<Help>()) {
            help->Die(false);
        }
        if (Rigidbody* body = hit.rigidbody()) {
            glm::vec3 away = object->transform().position() - center;
            // The explosive's own body sits at the centre and is pushed nowhere.
            float distance = glm::length(away);
            glm::vec3 push = distance > 0.0f ? away / distance * explodeForce : glm::vec3(0.0f);
            body->addForceAtPosition(push, center);
        }
    }

    if (!effectPrefab.empty()) {
        Resources::instantiate(effectPrefab.path, center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    Object::destroy(&gameObject());
}

void Tnt::onDragBegin(const glm::vec3& pos) {
    cachePos = {pos};
    cacheTime = {Time::realtimeSinceStartupAsDouble()};
}

void Tnt::onDrag(const glm::vec3& pos) {
    if (cachePos.size() >= 2) {
        cachePos.erase(cachePos.begin());
        cacheTime.erase(cacheTime.begin());
    }
    cachePos.push_back(pos);
    cacheTime.push_back(Time::realtimeSinceStartupAsDouble());
}

void Tnt::onDragEnd() {
    if (cachePos.size() < 2 || cacheTime.size() < 2) {
        return;
    }
    if (Time::realtimeSinceStartupAsDouble() - cacheTime.back() > throwWindow) {
        return;
    }
    const auto elapsed = static_cast<float>(cacheTime[1] - cacheTime[0]);
    // Two samples of the same instant give no speed to throw with.
    if (elapsed <= 0.0f) {
        return;
    }
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) {
        body->setVelocity((cachePos[1] - cachePos[0]) / elapsed);
    }
}

}  // namespace glintmoor
