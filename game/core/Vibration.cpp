/*
 * Both calls check the saved switch first and, when it is on, pass their own duration to the
 * shared Vibrator.
 */
#include "game/core/Vibration.h"

#include "game/core/PrefManager.h"
#include "sdk/Vibrator.h"

namespace glintmoor {

void Vibration::vibrateShort() {
    if (PrefManager::isVibrateEnable()) {
        Vibrator::instance().vibrate(shortMilliseconds);
    }
}

void Vibration::vibrateShortStrong() {
    if (PrefManager::isVibrateEnable()) {
        Vibrator::instance().vibrate(shortStrongMilliseconds);
    }
}

}  // namespace glintmoor
