/*
 * Stores each accepted request with the engine's time and frame, then tells the listeners.
 */
#include "sdk/Vibrator.h"

#include <cassert>

#include "engine/core/Engine.h"

namespace glintmoor {

Vibrator& Vibrator::instance() {
    return Engine::current().service<Vibrator>();
}

void Vibrator::vibrate(int milliseconds) {
    assert(milliseconds > 0 && "a vibration lasts at least a millisecond");
    // Covers builds where assert is compiled out: zero or less is ignored.
    if (milliseconds <= 0) {
        return;
    }
    Engine& engine = Engine::current();
    Request request{milliseconds, engine.time(), engine.frameCount()};
    requests_.push_back(request);
    // Listeners get the local copy, so one that clears requests_ does not invalidate it.
    listeners_.notify(request);
}

std::size_t Vibrator::addListener(Listener listener) {
    return listeners_.add(std::move(listener));
}

void Vibrator::removeListener(std::size_t id) {
    listeners_.remove(id);
}

}  // namespace glintmoor
