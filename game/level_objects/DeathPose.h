#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace glintmoor {

class Component;
class GameObject;

// How a character who has died shows it. By then he has lost his body and collider, so only the
// look moves and nothing in play depends on it; but a body left where the shot found him hangs
// in the air, so the dead come down onto whatever is under them and rest there, following it if
// it goes. A fallen character topples backwards about his feet; a drowned one sinks upright to the
// bottom of the water, so the two never read alike.
class DeathPose {
public:
    static constexpr float kFallSeconds = 0.35f;
    static constexpr float kGravity = 9.81f;
    // Slow enough to read as sinking, not falling.
    static constexpr float kSinkSpeed = 0.9f;
    // A toppled character lies on his back and shoulders, which stand this far out of his feet's
    // line once he is flat.
    static constexpr float kLyingLift = 0.3f;
    // Below this the character has left the level: nothing is left to land on.
    static constexpr float kLowestRest = -30.0f;
    static constexpr const char* routineName = "deathPose";

    // Topples the object that `character` belongs to and drops him onto what is under him; the
    // tween and the drop are the component's and end with it. The pool of `blood`, authored flat
    // under his standing feet, is laid flat again under his back once he is down.
    static void fall(Component& character, GameObject* blood = nullptr);
    // Drops what is left of a character, as he stands, onto what is under him.
    static void settle(Component& part);
    // Throws the upper part of a cut character up at `upSpeed` and sideways at `sideSpeed`,
    // and lets it come down so that its cut, `cutHeight` above its feet, rests on the ground.
    static void toss(Component& part, float upSpeed, float sideSpeed, float cutHeight);
    // Lets him slip in to `intoX`, inside the water he drowned in, and sink to its bottom.
    static void sink(Component& character, float intoX);
    static constexpr float kSlipSpeed = 1.5f;

    // The top of the first solid thing under `from`, not counting `self`, the other characters,
    // trigger volumes and coins; none when nothing is there.
    static std::optional<float> groundBelow(const glm::vec3& from, const GameObject& self);
};

}  // namespace glintmoor
