#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Canvas;
class Renderer;

// Base of the layer helpers: keeps something on its object drawn `order` above the dialog canvas
// it follows, so it shows in front of the dialog (or, with a negative order, behind it). Set at
// start unless told otherwise, and again whenever updateLayer is called.
class LayerWithCanvas : public Component {
public:
    // The fields every layer helper has, on the registration (a ComponentRegistry::Builder) of
    // one; `withStartSwitch` adds updateLayerOnStart for those whose content may turn it off.
    template <class Builder>
    static void registerFields(Builder&& builder, bool withStartSwitch) {
        builder.field("baseCanvas", &LayerWithCanvas::baseCanvas)
            .field("order", &LayerWithCanvas::order)
            .method("updateLayer", &LayerWithCanvas::updateLayer);
        if (withStartSwitch) {
            builder.field("updateLayerOnStart", &LayerWithCanvas::updateLayerOnStart);
        }
    }

    Ref<Canvas> baseCanvas;
    int order = 1;
    bool updateLayerOnStart = true;

    void start() override;
    virtual void updateLayer() = 0;

protected:
    // The base canvas's sorting order plus `order`.
    int layerOrder() const;
    // Canvases here carry no sorting layer of their own: all of them draw on "Default".
    void follow(Renderer& renderer) const;
};

}  // namespace glintmoor
