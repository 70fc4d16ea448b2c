#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace glintmoor {

// Base of everything that draws: its materials, as authored and shared with other renderers,
// and its place in the drawing order. A disabled renderer draws nothing.
class Renderer : public Component {
public:
    // The kinds of drawing the scene's renderer knows, so it tells them apart without casts.
    enum class DrawKind { Other, Mesh, Line, Particles, Sprite };

    Renderer() = default;
    DrawKind drawKind() const { return drawKind_; }

    std::vector<std::shared_ptr<Material>> materials;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;  // higher draws later, over lower, within a sorting layer

    // The first material, as shared; null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    // This renderer's own copy of its first material, made on first use and put in place of
    // the shared one, so changing it changes no other renderer. A renderer without a material
    // gets a blank one of its own.
    std::shared_ptr<Material> material();
    // Puts `m` first, shared as given (the next material() call copies it again).
    void setMaterial(std::shared_ptr<Material> m);

protected:
    explicit Renderer(DrawKind kind) : drawKind_(kind) {}

private:
    DrawKind drawKind_ = DrawKind::Other;
    std::shared_ptr<Material> ownCopy_;
};

}  // namespace glintmoor
