#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace glintmoor {

class ComponentRegistry;

// Draws the eye to a reward button: `delay` s of real time after it starts, and 2 s after each
// shake, squeezes it to 0.8, swells it to 1.1 and settles it at 1.0.
class ButtonShake : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    static constexpr float pause = 2.0f;
    float delay = 1.0f;

    void start() override;
    void shakeRewardBtn();

private:
    static Routine shaking(ButtonShake* self);
    static Routine shakingForever(ButtonShake* self);
};

}  // namespace glintmoor
