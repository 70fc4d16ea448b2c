/*
 * Gives out a renderer's first material either as shared or as a private copy, with ownCopy_
 * remembering which copy is its own.
 */
#include "engine/render/Renderer.h"

namespace glintmoor {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

std::shared_ptr<Material> Renderer::material() {
    if (materials.empty()) {
        materials.push_back(nullptr);
    }
    std::shared_ptr<Material>& first = materials.front();
    // A second call finds the copy still in front and returns it; a replaced front no longer
    // matches and is copied anew.
    if (first == nullptr || first != ownCopy_) {
        ownCopy_ =
            first != nullptr ? first->instance() : std::make_shared<Material>("Default (Instance)");
        first = ownCopy_;
    }
    return ownCopy_;
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) {
        materials.push_back(std::move(m));
    } else {
        materials.front() = std::move(m);
    }
}

}  // namespace glintmoor
