#include "engine/ui/UiTypes.h"

#include "engine/data/ActionList.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchSurface.h"

namespace glintmoor {

void UiTypes::registerAll(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
    registry.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .method("click", &Button::click);
    registry.add<TouchSurface>("TouchSurface")
        .field("onPointerDown", &TouchSurface::onPointerDown)
        .field("onDrag", &TouchSurface::onDrag)
        .field("onPointerUp", &TouchSurface::onPointerUp);
}

}  // namespace glintmoor
