#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace glintmoor {

// Base of the rotators: turns its object steadily about one of its own axes, `speed` degrees a
// second; each rotator names its axis.
class Rotator : public Component {
public:
    // The fields every rotator has, on the registration (a ComponentRegistry::Builder) of one.
    template <class Builder>
    static void registerFields(Builder&& builder) {
        builder.field("speed", &Rotator::speed).field("useUnscaledTime", &Rotator::useUnscaledTime);
    }

    float speed = 90.0f;
    // Real frame time, so it keeps turning while the game is paused.
    bool useUnscaledTime = false;

    void update() override;

protected:
    explicit Rotator(glm::vec3 axis) : axis_(axis) {}

private:
    glm::vec3 axis_;
};

}  // namespace glintmoor
