#pragma once

#include <glm/glm.hpp>

namespace glintmoor {

class Animator;
class GameObject;
class Hovl_Laser2_Enemy;
class Transform;

// What both kinds of gunman do alike: the two-way watch along the gun's line, turning to the man,
// the beam that kills him and every companion it passes, and the noise of dying.
class Gunman {
public:
    // The man's object when the first thing met from `muzzle` along +x, or else along -x, is
    // him; null otherwise. The companion and the character bodies neither block nor count.
    static GameObject* findMan(const glm::vec3& muzzle);
    // Where the watch from `muzzle` along `direction` ends: the first thing that stops it, or
    // `sightReach` away when nothing does.
    static glm::vec3 sightEnd(const glm::vec3& muzzle, const glm::vec3& direction);
    static constexpr float sightReach = 12.0f;
    // Turns `self` about the vertical axis to face the target's side, keeping the other angles.
    static void face(Transform& self, const GameObject& target);
    // Shows the beam reaching the target, kills the man it aims at and every companion between.
    static void fire(GameObject& target, const glm::vec3& muzzle, Hovl_Laser2_Enemy* laser);
    // Takes a dying gunman out of the animation and the physics, and plays his death.
    static void die(GameObject& self, Animator* animator, GameObject* blood, bool showBlood);
};

}  // namespace glintmoor
