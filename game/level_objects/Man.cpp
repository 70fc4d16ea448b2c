/*
 * Steers the freed man along the scene's path points through his rigidbody and settles how the
 * level ends for him. Escape starts the escape routine once; meanwhile onTriggerEnter sets win at
 * the door, which lets the routine stop once the whole path has been run. Die and Drown share die,
 * which ends the routine, takes him out of animation and physics and fails the level after a
 * delay, while giveUp fails it at once.
 */
#include "game/level_objects/Man.h"

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LevelPlay.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/level_objects/DeathPose.h"
#include "game/level_objects/Door.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {

void Man::awake() {
    animator = gameObject().getComponent<Animator>();
    rb = gameObject().getComponent<Rigidbody>();
}

void Man::Escape() {
    if (hasStartEscape) {
        return;
    }
    hasStartEscape = true;
    startRoutine(escapeRoutine, escape());
}

Routine Man::escape() {
    if (animator) {
        animator->setTrigger("Run");
    }
    std::vector<Ref<GameObject>> points;
    if (GameObject* path = GameObject::find(runPathName)) {
        // The order of the children under the path object is the order in which he runs to them.
        for (Transform* point : path->transform().children()) {
            points.emplace_back(&point->gameObject());
        }
    }
    if (points.empty()) {
        Log::error("vrd Man: the scene has no \"" + std::string(runPathName) +
                   "\" with points to run along");
        co_return;
    }
    pathIndex = 0;
    float progressX = transform().position().x;
    float stuckFor = 0.0f;
    while (true) {
        int count = static_cast<int>(points.size());
        // With three points, an index of 3 without a win heads for point 0 again; if he reaches
        // the door on that leg, the next check sees 4 and stops him. A win during the first pass
        // still lets him run to the last point.
        if (pathIndex >= count && win) {
            if (rb) {
                glm::vec3 v = rb->velocity();
                rb->setVelocity(glm::vec3(0.0f, v.y, v.z));
            }
            co_return;
        }
        // Past the last point the path starts over until the door has been reached.
        Ref<GameObject> target = points[static_cast<std::size_t>(pathIndex % count)];
        if (!target || !rb) {
            co_return;
        }
        // dx keeps the side the point lay on when the leg began, and the leg ends once the
        // remaining distance changes sign, so he need not land on the point exactly. From x 1.0 to
        // a point at 4.0, dx is 3; a step to 4.05 makes the product -0.15 and ends the leg. A
        // point at his own x is passed at once.
        float dx = target->transform().position().x - transform().position().x;
        transform().setEulerAngles(glm::vec3(0.0f, dx >= 0.0f ? 90.0f : -90.0f, 0.0f));
        // Only x is steered: gravity and the ground decide the height.
        while (target && rb &&
               dx * (target->transform().position().x - transform().position().x) > 0.0f) {
            glm::vec3 v = rb->velocity();
            rb->setVelocity(glm::vec3(dx >= 0.0f ? moveSpeed : -moveSpeed, v.y, v.z));
            co_await Routine::nextFrame();
            float x = transform().position().x;
            // Progress is measured from progressX, not from the last frame, so slow movement
            // counts once it adds up to 0.1, while trembling on the spot does not reset the clock.
            // Both values carry over from leg to leg. After the door the clock stands still.
            if (std::abs(x - progressX) >= stuckDistance) {
                progressX = x;
                stuckFor = 0.0f;
            } else if (!win && (stuckFor += Time::deltaTime()) >= stuckSeconds) {
                giveUp();
                co_return;
            }
        }
        ++pathIndex;
    }
}

void Man::giveUp() {
    Log::error("vrd Man: stuck on the way to the door, the level is failed");
    if (rb) {
        glm::vec3 v = rb->velocity();
        rb->setVelocity(glm::vec3(0.0f, v.y, v.z));
    }
    if (animator) {
        animator->setEnabled(false);
    }
    if (LevelPlay* controller = LevelPlay::current()) {
        controller->onFail();
    }
}

void Man::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(TagLayer::TAG_DOOR)) {
        return;
    }
    win = true;
    if (Door* door = other.gameObject().getComponentInParent<Door>()) {
        door->onWin(gameObject());
    }
    Vibration::vibrateShortStrong();
    attachTimer(winDelay, [] {
        if (LevelPlay* controller = LevelPlay::current()) {
            controller->onWin();
        }
    });
}

void Man::Die(bool showBlood) {
    die(showBlood, Pose::Fall);
}

void Man::Drown(float intoX) {
    die(false, Pose::Sink, intoX);
}

void Man::die(bool showBlood, Pose pose, float intoX) {
    if (_isDead) {
        return;
    }
    _isDead = true;
    // Stopped first, so the routine no longer steers a body that is about to be destroyed.
    stopRoutine(escapeRoutine);
    if (animator) {
        animator->setEnabled(false);
    }
    if (Collider* collider = gameObject().getComponent<Collider>()) {
        collider->setEnabled(false);
    }
    if (rb) {
        Object::destroy(rb.get());
    }
    if (pose == Pose::Sink) {
        DeathPose::sink(*this, intoX);
    } else {
        DeathPose::fall(*this, blood.get());
    }
    SoundManager::Instance().playSound(isWoman ? SoundManager::Sound::dieWoman2
                                               : SoundManager::Sound::dieMan0);
    if (blood) {
        blood->setActive(showBlood);
    }
    Vibration::vibrateShortStrong();
    attachTimer(failDelay, [] {
        if (LevelPlay* controller = LevelPlay::current()) {
            controller->onFail();
        }
    });
}

void Man::copyStatusFromOther(Man& man) {
    // Just the run carries over, and it begins again from the first point; win and death do not.
    // If this man is already running, Escape ignores the call.
    if (man.hasStartEscape) {
        Escape();
    }
}

}  // namespace glintmoor
