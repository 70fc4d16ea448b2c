/*
 * Forwards each call to the engine that is current at that moment, storing nothing here, so
 * readings follow whatever that engine reports.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace glintmoor {

float Time::time() {
    return Engine::current().time();
}
float Time::deltaTime() {
    return Engine::current().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Engine::current().unscaledDeltaTime();
}
float Time::realtimeSinceStartup() {
    return Engine::current().realtimeSinceStartup();
}
// Divides the whole tick count only here, so no float rounding enters the reading.
double Time::realtimeSinceStartupAsDouble() {
    return Ticks::toSeconds(Engine::current().realtimeTicks());
}
float Time::timeScale() {
    return Engine::current().timeScale();
}
void Time::setTimeScale(float scale) {
    Engine::current().setTimeScale(scale);
}
float Time::fixedDeltaTime() {
    return Engine::kFixedDeltaTime;
}
std::uint64_t Time::frameCount() {
    return Engine::current().frameCount();
}

}  // namespace glintmoor
