#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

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

    // What one gunman's watch last saw. The rays are cast again only once the muzzle moved or
    // something changed on their line (PhysicsWorld::queriesChangedSince); until then the answers
    // are the ones they would give. Whether the thing met is the man is asked afresh every time.
    struct Watch {
        bool valid = false;
        std::uint64_t revision = 0;
        glm::vec3 muzzle{0.0f};
        // How far along -x and +x the remembered rays looked.
        float lookedBehind = 0.0f;
        float lookedAhead = 0.0f;
        Ref<GameObject> ahead;  // the first thing met along +x, if any
        // Along -x, looked at only once +x did not show the man.
        bool behindKnown = false;
        Ref<GameObject> behind;
        bool endsKnown = false;
        glm::vec3 endBehind{0.0f};
        glm::vec3 endAhead{0.0f};
    };
    // findMan from `muzzle`, remembered in `watch`.
    static GameObject* findMan(const glm::vec3& muzzle, Watch& watch);
    // sightEnd along -x and +x from `muzzle`, remembered in `watch`; call findMan first in the
    // frame, which brings the memory up to date.
    static void sightEnds(const glm::vec3& muzzle, Watch& watch, glm::vec3& behind,
                          glm::vec3& ahead);
    // Turns `self` about the vertical axis to face the target's side, keeping the other angles.
    static void face(Transform& self, const GameObject& target);
    // Shows the beam reaching the target, kills the man it aims at and every companion between.
    static void fire(GameObject& target, const glm::vec3& muzzle, Hovl_Laser2_Enemy* laser);
    // Takes a dying gunman out of the animation and the physics, and plays his death.
    static void die(GameObject& self, Animator* animator, GameObject* blood, bool showBlood);
};

}  // namespace glintmoor
