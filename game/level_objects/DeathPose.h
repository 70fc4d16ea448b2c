#pragma once

namespace glintmoor {

class Component;

// How a character who has died shows it: he topples backwards in the play plane about his
// feet. Deaths by an explosion or a beam show no blood, and without this a dead gunman would
// stand exactly as a live one. Only the look moves: by then the character has lost his body and
// collider, so nothing in play depends on the pose.
class DeathPose {
public:
    static constexpr float kFallSeconds = 0.35f;

    // Starts the fall of the object that `character` belongs to; the tween is the component's
    // and ends with it.
    static void fall(Component& character);
};

}  // namespace glintmoor
