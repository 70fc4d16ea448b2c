/*
 * Builds the mesh of an outlined graphic: modifyMesh converts the painter's vertices, ModifyMesh
 * asks the virtual offsets() for the shifts, and addCopy appends one recoloured copy for each.
 * With k offsets the vertex count grows k + 1 times, so 6 vertices under Outline8 become 54.
 */
#include "game/ui/ModifiedShadow.h"

#include "game/ui/ListPool.h"

namespace glintmoor {

void ModifiedShadow::addCopy(const std::vector<UIVertex>& original, glm::vec2 offset,
                             std::vector<UIVertex>& out) const {
    for (const UIVertex& v : original) {
        UIVertex copy = v;
        copy.position += offset;
        copy.color = effectColor;
        // An effect alpha of 0.5 on a vertex of alpha 0.5 gives 0.25, so the copies fade along
        // with the graphic.
        if (useGraphicAlpha) {
            copy.color.a *= v.color.a;
        }
        out.push_back(copy);
    }
}

void ModifiedShadow::ModifyMesh(std::vector<UIVertex>& vertices) const {
    if (!isActiveAndEnabled() || vertices.empty()) {
        return;
    }
    auto list = ListPool<UIVertex>::Get();
    for (glm::vec2 offset : offsets()) {
        addCopy(vertices, offset, *list);
    }
    // The graphic itself last, so it is drawn over its copies.
    list->insert(list->end(), vertices.begin(), vertices.end());
    // The swap leaves the old vertices in the pooled list; Release clears them, and the vector
    // keeps its capacity for the next user.
    vertices.swap(*list);
    ListPool<UIVertex>::Release(std::move(list));
}

void ModifiedShadow::modifyMesh(std::vector<SpriteBatch::Vertex>& vertices) const {
    std::vector<UIVertex> mesh;
    mesh.reserve(vertices.size());
    for (const SpriteBatch::Vertex& v : vertices) {
        mesh.push_back({v.position, v.color, v.uv});
    }
    ModifyMesh(mesh);
    vertices.clear();
    for (const UIVertex& v : mesh) {
        // The painter's vertex takes uv before colour, the reverse of UIVertex, so the two
        // conversions list their members in different orders.
        vertices.push_back({v.position, v.uv, v.color});
    }
}

}  // namespace glintmoor
