/*
 * Finds the Hole by climbing from this object through its parents, so one on the object itself
 * wins over any higher up. start() only logs when there is none; hole() then returns null, which
 * callers must check.
 */
#include "game/ui/HoleImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/ui/Hole.h"

namespace glintmoor {

Hole* HoleImage::hole() const {
    for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (Hole* h = t->gameObject().getComponent<Hole>()) {
            return h;
        }
    }
    return nullptr;
}

void HoleImage::start() {
    if (hole() == nullptr) {
        Log::error("vrd HoleImage on \"" + gameObject().name() + "\" has no Hole above it");
    }
}

}  // namespace glintmoor
