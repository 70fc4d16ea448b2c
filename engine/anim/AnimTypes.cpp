/*
 * Binds the names content uses to Animator's members, defining the update mode names before adding
 * the component.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumTable.h"

namespace glintmoor {

void AnimTypes::registerAll(ComponentRegistry& registry) {
    // These strings stand apart from the C++ names, so renaming an enumerator does not change
    // content's spelling.
    EnumTable<Animator::UpdateMode>::define({{"Normal", Animator::UpdateMode::Normal},
                                             {"UnscaledTime", Animator::UpdateMode::UnscaledTime}});
    registry.add<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("updateMode", &Animator::updateMode)
        .field("speed", &Animator::speed);
}

}  // namespace glintmoor
