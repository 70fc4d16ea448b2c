/*
 * Forwards a cut request to the shared MeshSlicer, passing this component as the target and moving
 * the callback along.
 */
#include "engine/render/Sliceable.h"

#include <utility>

namespace glintmoor {

void Sliceable::slice(const glm::vec3& normal, float distance, int sliceId,
                      MeshSlicer::Callback callback) {
    MeshSlicer::instance().slice(*this, normal, distance, sliceId, std::move(callback));
}

}  // namespace glintmoor
