#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/MeshSlicer.h"

namespace glintmoor {

// Marks a character that the mesh slicer may cut: its own object and children are what a cut
// copies and trims.
class Sliceable : public Component {
public:
    // Asks the slicer to cut this character; see MeshSlicer::slice.
    void slice(const glm::vec3& normal, float distance, int sliceId, MeshSlicer::Callback callback);

    // A cut has been asked for; the character answers no further cuts.
    bool isCut() const { return cut_; }

private:
    friend class MeshSlicer;
    bool cut_ = false;
    std::vector<int> usedIds_;
};

}  // namespace glintmoor
