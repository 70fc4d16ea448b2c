#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace glintmoor {

class Animator;
class Collider;
class ComponentRegistry;
class Rigidbody;

// The man to rescue: stands behind the lock, runs the level's path to the door once freed, and
// dies to the level's dangers.
class Man : public Component {
public:
    static constexpr float moveSpeed = 3.0f;
    static constexpr float winDelay = 2.0f;
    static constexpr float failDelay = 2.0f;
    static constexpr const char* runPathName = "RunPath";
    static constexpr const char* escapeRoutine = "escape";
    // A running man who has not got this far along x in this long is stuck for good (a crate
    // jammed ahead of him, a block of ice in the way): the level ends as failed rather than
    // leaving him running on the spot.
    static constexpr float stuckSeconds = 3.0f;
    static constexpr float stuckDistance = 0.1f;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> blood;
    bool isWoman = false;
    Ref<Animator> animator;
    Ref<Rigidbody> rb;
    bool hasStartEscape = false;
    bool win = false;
    int pathIndex = 0;

    void awake() override;
    void onTriggerEnter(Collider& other) override;

    void Escape();
    void Die(bool showBlood);
    // Death in water: no blood, he slips in to `intoX` and sinks.
    void Drown(float intoX);
    bool isDead() const { return _isDead; }
    void copyStatusFromOther(Man& man);

private:
    enum class Pose { Fall, Sink };

    Routine escape();
    void die(bool showBlood, Pose pose, float intoX = 0.0f);
    void giveUp();

    bool _isDead = false;
};

}  // namespace glintmoor
