#pragma once

#include <string>

namespace glintmoor {

class Canvas;
class ComponentRegistry;
class Renderer;

// Shared step of the layer helpers: a renderer drawn `order` above a dialog canvas.
class RendererLayer {
public:
    static void follow(Renderer& renderer, const Canvas* baseCanvas, int order);
};

}  // namespace glintmoor
