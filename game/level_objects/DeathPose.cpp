#include "game/level_objects/DeathPose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {
namespace {

// The drop is cast from a little above the feet, so the floor they stand in is still found.
constexpr float kCastLift = 0.35f;
// How far feet may stand sunk in what holds them and still count as standing on it.
constexpr float kRestSlack = 0.05f;
// The pool under a fallen character: how far along his back from the feet it lies, how much
// longer it is than the pool at his feet, and how far into the ground it is sunk.
constexpr float kPoolAlongBack = 0.8f;
constexpr float kPoolStretch = 1.6f;
constexpr float kPoolDepth = 0.03f;

bool isCharacter(const GameObject& object) {
    return object.compareTag(TagLayer::TAG_MAN) || object.compareTag(TagLayer::TAG_HELP) ||
           object.compareTag(TagLayer::TAG_ENEMY);
}

bool belongsTo(const GameObject& object, const GameObject& self) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &self) {
            return true;
        }
    }
    return false;
}

// How a dead character comes down; `lift` is how far above the ground his feet rest.
struct Drop {
    float maxSpeed = 1e6f;
    std::shared_ptr<float> lift = std::make_shared<float>(0.0f);
    std::optional<float> intoX;
    // Downward at the start: a toss starts it negative.
    float speed = 0.0f;
    float sideSpeed = 0.0f;
};

// Falls under gravity (or sinks at `maxSpeed`) until the feet meet the ground, then rests there,
// dropping again whenever what held him goes.
Routine drop(Component& character, Drop how) {
    Transform& body = character.transform();
    GameObject& self = character.gameObject();
    const float maxSpeed = how.maxSpeed;
    const std::shared_ptr<float> lift = how.lift;
    const std::optional<float> intoX = how.intoX;
    float speed = how.speed;
    while (true) {
        glm::vec3 pos = body.position();
        if (how.sideSpeed != 0.0f) {
            pos.x += how.sideSpeed * Time::deltaTime();
            body.setPosition(pos);
        }
        if (intoX && pos.x != *intoX) {
            const float step = DeathPose::kSlipSpeed * Time::deltaTime();
            pos.x =
                std::abs(*intoX - pos.x) <= step ? *intoX : pos.x + (*intoX > pos.x ? step : -step);
            body.setPosition(pos);
        }
        // Cast from where he will rest on the ground, which the lift moves off his feet.
        std::optional<float> ground =
            DeathPose::groundBelow(pos - glm::vec3(0.0f, *lift, 0.0f), self);
        float rest = ground ? *ground + *lift : DeathPose::kLowestRest;
        if (pos.y > rest + 1e-4f || speed < 0.0f) {
            speed = std::min(speed + DeathPose::kGravity * Time::deltaTime(), maxSpeed);
            pos.y = speed < 0.0f ? pos.y - speed * Time::deltaTime()
                                 : std::max(rest, pos.y - speed * Time::deltaTime());
            body.setPosition(pos);
        } else {
            speed = 0.0f;
            how.sideSpeed = 0.0f;
            if (!ground) {
                co_return;
            }
            // Rising only follows the lying pose as it tips over, never climbs a ledge.
            if (pos.y < rest && pos.y > *ground - kRestSlack) {
                pos.y = rest;
                body.setPosition(pos);
            }
        }
        co_await Routine::nextFrame();
    }
}

// Tipped backwards, a character's own y axis runs along the floor from his feet to his head and
// one of his other axes points up: the pool, thin along his y while he stood, is made thin along
// that axis, stretched along his back, and put on the ground under him.
void layPool(GameObject& blood) {
    MeshRenderer* renderer = blood.getComponent<MeshRenderer>();
    if (renderer == nullptr || renderer->meshSize.y > renderer->meshSize.x + renderer->meshSize.z) {
        return;
    }
    const glm::vec3 up = glm::inverse(blood.transform().rotation()) * glm::vec3(0.0f, 1.0f, 0.0f);
    const int upAxis = std::abs(up.x) > std::abs(up.z) ? 0 : 2;
    const int flatAxis = 2 - upAxis;
    const glm::vec3 size = renderer->meshSize;
    glm::vec3 laid(0.0f);
    laid.y = size.x * kPoolStretch;
    laid[upAxis] = size.y;
    laid[flatAxis] = size.z;
    renderer->meshSize = laid;
    glm::vec3 centre(0.0f, kPoolAlongBack, 0.0f);
    centre[upAxis] = -(DeathPose::kLyingLift - kPoolDepth) * (up[upAxis] >= 0.0f ? 1.0f : -1.0f);
    renderer->meshCenter = centre - blood.transform().localPosition();
}

}  // namespace

std::optional<float> DeathPose::groundBelow(const glm::vec3& from, const GameObject& self) {
    const int mask =
        ~LayerMask::getMask({TagLayer::LAYER_HELP, TagLayer::LAYER_BODY, TagLayer::LAYER_MONEY});
    const glm::vec3 origin = from + glm::vec3(0.0f, kCastLift, 0.0f);
    for (const RaycastHit& hit :
         Physics::raycastAll(origin, glm::vec3(0.0f, -1.0f, 0.0f), Physics::kInfinity, mask)) {
        const Collider* collider = hit.collider();
        const GameObject* object = hit.gameObject();
        if (collider == nullptr || object == nullptr || collider->isTrigger ||
            !collider->enabled() || belongsTo(collider->gameObject(), self) ||
            isCharacter(*object)) {
            continue;
        }
        return hit.point.y;
    }
    return std::nullopt;
}

void DeathPose::fall(Component& character, GameObject* blood) {
    Transform& body = character.transform();
    Ref<GameObject> pool(blood);
    const glm::quat standing = body.rotation();
    // Backwards is away from where he faces along the floor; a turn about +z takes the head
    // towards -x.
    const float away = body.forward().x >= 0.0f ? 1.0f : -1.0f;
    auto progress = std::make_shared<float>(0.0f);
    auto lift = std::make_shared<float>(0.0f);
    Tween::to(
        character, [progress] { return *progress; },
        [progress, lift, &body, standing, away, pool](float t) {
            *progress = t;
            *lift = kLyingLift * t;
            body.setRotation(glm::angleAxis(away * glm::half_pi<float>() * t, glm::vec3(0, 0, 1)) *
                             standing);
            if (t >= 1.0f && pool) {
                layPool(*pool);
            }
        },
        1.0f, kFallSeconds)
        .setEase(Ease::InQuad);
    Drop how;
    how.lift = lift;
    character.startRoutine(routineName, drop(character, how));
}

void DeathPose::sink(Component& character, float intoX) {
    Drop how;
    how.maxSpeed = kSinkSpeed;
    how.intoX = intoX;
    character.startRoutine(routineName, drop(character, how));
}

void DeathPose::settle(Component& part) {
    part.startRoutine(routineName, drop(part, Drop{}));
}

void DeathPose::toss(Component& part, float upSpeed, float sideSpeed, float cutHeight) {
    Drop how;
    how.speed = -upSpeed;
    how.sideSpeed = sideSpeed;
    how.lift = std::make_shared<float>(-cutHeight);
    part.startRoutine(routineName, drop(part, how));
}

}  // namespace glintmoor
