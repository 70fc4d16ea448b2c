#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/MeshModifier.h"

namespace glintmoor {

class ComponentRegistry;

// Base of the outline effects on an interface graphic: copies of the graphic's triangles,
// shifted by multiples of `effectDistance` and painted in `effectColor`, drawn behind it.
class ModifiedShadow : public MeshModifier {
public:
    struct UIVertex {
        glm::vec2 position{0.0f};
        glm::vec4 color{1.0f};
        glm::vec2 uv{0.0f};
    };

    static void registerType(ComponentRegistry& registry);

    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
    // Multiply the effect's alpha by the graphic's own.
    bool useGraphicAlpha = true;

    // Rewrites the graphic's triangle list (three vertices a triangle) through a pooled list.
    void ModifyMesh(std::vector<UIVertex>& vertices) const;
    // The painter's call: the same on the painter's vertices.
    void modifyMesh(std::vector<SpriteBatch::Vertex>& vertices) const override;
    // The shifts of the copies, in drawing order; (0, 0) is never among them.
    virtual std::vector<glm::vec2> offsets() const { return {effectDistance}; }

protected:
    // Appends to `out` a copy of `original` moved by `offset` in the effect colour.
    void addCopy(const std::vector<UIVertex>& original, glm::vec2 offset,
                 std::vector<UIVertex>& out) const;
};

}  // namespace glintmoor
