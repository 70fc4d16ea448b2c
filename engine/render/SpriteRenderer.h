#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace glintmoor {

// A picture in the world, tinted by `color` and ordered by its sorting
// layer and order rather than by depth.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(DrawKind::Sprite) {}

    std::string sprite;  // resource path of the picture ("Bg/bg1/sky"); empty draws nothing
    Color color;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace glintmoor
