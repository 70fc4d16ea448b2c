/*
 * Records each vibration request, stamped with the engine's time and frame, then passes it to the
 * listeners. The service belongs to the current engine, so one must be running.
 */
#include "engine/sdk/Vibrator.h"

#include <cassert>

#include "engine/core/Engine.h"

namespace glintmoor {

Vibrator& Vibrator::instance() {
    return Engine::current().service<Vibrator>();
}

void Vibrator::vibrate(int milliseconds) {
    assert(milliseconds > 0 && "a vibration lasts at least a millisecond");
    // With asserts compiled out, zero or negative lengths are dropped here, neither recorded nor
    // announced.
    if (milliseconds <= 0) {
        return;
    }
    Engine& engine = Engine::current();
    Request request{milliseconds, engine.time(), engine.frameCount()};
    requests_.push_back(request);
    // Iterating a copy lets a listener add or remove listeners without invalidating this loop.
    auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
        listener(request);
    }
}

std::size_t Vibrator::addListener(Listener listener) {
    assert(listener && "a vibration listener must be callable");
    std::size_t id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Vibrator::removeListener(std::size_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace glintmoor
