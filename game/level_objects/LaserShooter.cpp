/*
 * Watches a fixed line each frame and, the first time something sliceable is met there at the
 * right height, cuts it level with the muzzle. lateUpdate gathers the targets and hands them to
 * shoot, which sets shooted so that no later frame fires again, starts the flash, asks each
 * Sliceable for its cut and kills the character on it. Each result comes back through onSliced to
 * its own afterCut routine, which a frame later strips the halves of their physics and gives them
 * their death poses.
 */
#include "game/level_objects/LaserShooter.h"

#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sliceable.h"
#include "game/level_objects/DeathPose.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {
namespace {

// A character on a blocking layer stops the beam at his own surface; he must still be found at
// that same distance by the second ray.
constexpr float kReachSlack = 1e-3f;

}  // namespace

void LaserShooter::start() {
    // The line is taken once, from anchor to front, so turning the turret later does not turn it.
    // If either object is missing, direction keeps the value it had, and a zero one stops
    // lateUpdate before it casts.
    if (shootAnchor && shootFront) {
        direction = shootFront->transform().position() - shootAnchor->transform().position();
    }
}

void LaserShooter::lateUpdate() {
    if (shooted || !shootAnchor || glm::length(direction) <= 0.0f) {
        return;
    }
    glm::vec3 muzzle = shootAnchor->transform().position();
    int blocking =
        LayerMask::getMask({TagLayer::LAYER_DEFAULT, TagLayer::LAYER_LOCK, TagLayer::LAYER_SOLID});
    // Without a wall the search is unlimited; with one it ends just past the wall's surface, so
    // characters behind it are not found.
    float reach = Physics::kInfinity;
    RaycastHit wall;
    if (Physics::raycast(muzzle, direction, Physics::kInfinity, blocking, wall)) {
        reach = wall.distance + kReachSlack;
    }

    targets.clear();
    // This ray takes all layers, since a character need not stand on a blocking one; hits without
    // a Sliceable are dropped.
    for (const RaycastHit& hit :
         Physics::raycastAll(muzzle, direction, reach, Physics::kAllLayers)) {
        GameObject* object = hit.gameObject();
        if (object == nullptr) {
            continue;
        }
        Sliceable* sliceable = object->getComponent<Sliceable>();
        if (sliceable != nullptr && canSlice(*object, hit.point)) {
            targets.emplace_back(sliceable);
        }
    }
    if (!targets.empty()) {
        shoot(targets);
    }
}

bool LaserShooter::canSlice(const GameObject& target, const glm::vec3& hitPos) const {
    Collider* collider = target.getComponent<Collider>();
    if (collider == nullptr) {
        return false;
    }
    Bounds bounds = collider->bounds();
    float b = bounds.center.y;
    float e = bounds.extents.y;
    // The hit must lie within 40% of the half height above or below the collider's centre, ends
    // included. With the centre at 1.0 and a half height of 0.9 the band runs from 0.64 to 1.36,
    // so a hit at 1.5 does not set off the turret.
    return b - canSlicePercent * e <= hitPos.y && hitPos.y <= b + canSlicePercent * e;
}

void LaserShooter::shoot(const std::vector<Ref<Sliceable>>& target) {
    shooted = true;
    if (readyEffectObj) {
        readyEffectObj->setActive(false);
    }
    if (shootEffectObj) {
        shootEffectObj->setActive(true);
    }
    startRoutine("flash", flash());

    glm::vec3 muzzle = shootAnchor ? shootAnchor->transform().position() : transform().position();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // One horizontal plane through the muzzle serves all the targets, so they are cut at the same
    // world height whatever their own size.
    float distance = MeshSlicer::planeDistance(up, muzzle);
    for (const Ref<Sliceable>& sliceable : target) {
        if (!sliceable) {
            continue;
        }
        // The callback may run after the turret is gone, so it holds a Ref and checks it instead
        // of capturing a bare this.
        Ref<LaserShooter> self(this);
        sliceable->slice(up, distance, MeshSlicer::instance().nextSliceId(),
                         [self](const MeshSlicer::Result& result) {
                             if (self) {
                                 self->onSliced(result);
                             }
                         });
        GameObject& character = sliceable->gameObject();
        // The turret itself never fails the level: that follows from the death calls on Man and
        // Help.
        if (Man* man = character.getComponent<Man>()) {
            man->Die(false);
        }
        if (Enemy1* enemy = character.getComponent<Enemy1>()) {
            enemy->die(false);
        }
        if (Enemy2* enemy = character.getComponent<Enemy2>()) {
            enemy->die(false);
        }
        if (Help* help = character.getComponent<Help>()) {
            help->Die(false);
        }
    }
}

Routine LaserShooter::flash() {
    if (!laser) {
        co_return;
    }
    glm::vec3 from = transform().position();
    laser->setPositions({from, from + laser->transform().forward() * flashLength});
    laser->startWidth = 1.0f;
    laser->endWidth = 1.0f;
    // The tween holds its own Ref to the line, so if the line goes midway the getter reads 0 and
    // the setter does nothing. The width falls evenly from 1 to 0: after 0.1 of the 0.2 seconds it
    // is 0.5.
    Ref<LineRenderer> line = laser;
    Tween::to(
        *this, [line] { return line ? line->startWidth : 0.0f; },
        [line](float width) {
            if (line) {
                line->startWidth = width;
                line->endWidth = width;
            }
        },
        0.0f, flashDuration)
        .setEase(Ease::Linear);
    co_await Routine::seconds(flashDuration);
}

void LaserShooter::onSliced(const MeshSlicer::Result& result) {
    // Each cut reports on its own; their routines must not stop one another.
    startRoutine("afterCut" + std::to_string(cutCount_++), afterCut(result));
}

// The result is taken by value because the routine suspends before reading it, when the reference
// given to onSliced may no longer be valid.
Routine LaserShooter::afterCut(MeshSlicer::Result result) {
    co_await Routine::nextFrame();
    if (!result.sliced) {
        co_return;
    }
    const Ref<GameObject> parts[] = {result.outObjectNeg, result.outObjectPos};
    const float cutY =
        shootAnchor ? shootAnchor->transform().position().y : transform().position().y;
    for (const Ref<GameObject>& part : parts) {
        if (!part) {
            continue;
        }
        // The halves of a gunman never watch or fire.
        if (Enemy1* enemy = part->getComponent<Enemy1>()) {
            enemy->isDead = true;
        }
        if (Enemy2* enemy = part->getComponent<Enemy2>()) {
            enemy->isDead = true;
        }
        if (Collider* collider = part->getComponent<Collider>()) {
            collider->setEnabled(false);
        }
        // Without their colliders the halves' bodies would fall through every floor: both come
        // down by the death pose instead, the upper one thrown up and away from the turret first.
        for (Rigidbody* body : part->getComponentsInChildren<Rigidbody>(true)) {
            Object::destroy(body);
        }
        // The poses are started on the half's own Sliceable; a half without one has lost its
        // physics by now but gets no pose.
        Sliceable* owner = part->getComponent<Sliceable>();
        if (owner == nullptr) {
            continue;
        }
        if (part == result.outObjectPos) {
            // The plane's normal points up, so the positive half is the upper one. With the half
            // at x 5 and the turret at x 2, away is 1 and it drifts at +0.8; at x -1 it would
            // drift at -0.8. The last argument is the cut's height above the half's origin: 1.2
            // for a cut at 1.5 and an origin at 0.3.
            const float away =
                part->transform().position().x >= transform().position().x ? 1.0f : -1.0f;
            DeathPose::toss(*owner, sliceUpSpeed, away * halfDrift,
                            cutY - part->transform().position().y);
        } else {
            DeathPose::settle(*owner);
        }
    }
}

}  // namespace glintmoor
