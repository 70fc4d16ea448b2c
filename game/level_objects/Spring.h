#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Animator;
class ComponentRegistry;

// Throws bodies that rest on it straight up, unless it is frozen in the scene.
class Spring : public Component {
public:
    static constexpr float velocity = 8.5f;
    // A body whose centre is below the spring's by more than this touches its side, not its top.
    static constexpr float topTolerance = 0.2f;
    // The component the draw hand puts on the root of a drawn body; drawn bodies never bounce.
    static constexpr const char* drawnBodyType = "DrawObj";

    static void registerType(ComponentRegistry& registry);

    Ref<Animator> anim;
    bool fronzened = false;

    void start() override;
    void onCollisionEnter(const Collision& collision) override;
    void onCollisionStay(const Collision& collision) override;

private:
    void bounce(const Collision& collision);
};

}  // namespace glintmoor
