/*
 * Two routines share the work: an endless one sets the rhythm, and a short one named "shake" plays
 * the scale steps. shakeRewardBtn() can also be called directly for a shake outside the rhythm.
 */
#include "game/ui/ButtonShake.h"

#include "engine/anim/Tween.h"
#include "engine/core/Transform.h"

namespace glintmoor {
namespace {

struct ShakeStep {
    float scale;
    float seconds;
};
constexpr ShakeStep kSteps[] = {{0.8f, 0.1f}, {1.1f, 0.1f}, {1.0f, 0.067f}};

}  // namespace

void ButtonShake::start() {
    startRoutine("shakeForever", shakingForever(this));
}

void ButtonShake::shakeRewardBtn() {
    startRoutine("shake", shaking(this));
}

Routine ButtonShake::shaking(ButtonShake* self) {
    for (const ShakeStep& step : kSteps) {
        Tween::scale(self->transform(), step.scale, step.seconds).setUpdate(true);
        // Waits out each tween before the next begins, so two never pull at the scale together
        // within one shake.
        co_await Routine::realSeconds(step.seconds);
    }
}

Routine ButtonShake::shakingForever(ButtonShake* self) {
    co_await Routine::realSeconds(self->delay);
    for (;;) {
        self->shakeRewardBtn();
        // The name must match the one in shakeRewardBtn(). A shake lasts 0.267 s, so shakes start
        // about 2.27 s apart.
        co_await Routine::until([self] { return !self->isRoutineRunning("shake"); });
        co_await Routine::realSeconds(pause);
    }
}

}  // namespace glintmoor
