#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteBatch.h"

namespace glintmoor {

// A component that rewrites the triangles of the interface graphic on its object before they
// are painted (outlines and shadows): the painter hands it the graphic's vertices in layout
// pixels, three a triangle, and paints what it leaves there.
class MeshModifier : public Component {
public:
    virtual void modifyMesh(std::vector<SpriteBatch::Vertex>& vertices) const = 0;
};

}  // namespace glintmoor
