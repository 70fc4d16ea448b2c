#include "game/level_objects/DeathPose.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace glintmoor {

void DeathPose::fall(Component& character) {
    Transform& body = character.transform();
    const glm::quat standing = body.rotation();
    // Backwards is away from where he faces along the floor; a turn about +z takes the head
    // towards -x.
    const float away = body.forward().x >= 0.0f ? 1.0f : -1.0f;
    auto progress = std::make_shared<float>(0.0f);
    Tween::to(
        character, [progress] { return *progress; },
        [progress, &body, standing, away](float t) {
            *progress = t;
            body.setRotation(glm::angleAxis(away * glm::half_pi<float>() * t, glm::vec3(0, 0, 1)) *
                             standing);
        },
        1.0f, kFallSeconds)
        .setEase(Ease::InQuad);
}

}  // namespace glintmoor
