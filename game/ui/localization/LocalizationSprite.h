#pragma once

#include "game/ui/localization/LocalizedElement.h"

namespace glintmoor {

class ComponentRegistry;

// Shows the picture of its key in the current language on the sprite renderer of its object.
class LocalizationSprite : public LocalizedElement {
public:
    static void registerType(ComponentRegistry& registry);

    void setLocalizeImage();

protected:
    void localize() override { setLocalizeImage(); }
};

}  // namespace glintmoor
