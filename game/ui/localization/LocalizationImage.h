#pragma once

#include "game/ui/localization/LocalizedElement.h"

namespace glintmoor {

class ComponentRegistry;

// Shows the picture of its key in the current language on the interface image of its object, at
// the picture's own size unless the image is nine-sliced.
class LocalizationImage : public LocalizedElement {
public:
    static void registerType(ComponentRegistry& registry);

    void setLocalizeImage();

protected:
    void localize() override { setLocalizeImage(); }
};

}  // namespace glintmoor
