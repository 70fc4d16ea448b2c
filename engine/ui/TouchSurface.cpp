/*
 * Enrols a touch surface with the InputRouter service when it awakes.
 */
#include "engine/ui/TouchSurface.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputRouter.h"

namespace glintmoor {

void TouchSurface::awake() {
    Engine::current().service<InputRouter>().add(*this);
}

}  // namespace glintmoor
