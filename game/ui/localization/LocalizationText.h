#pragma once

#include "game/ui/localization/LocalizedElement.h"

namespace glintmoor {

class ComponentRegistry;

// Shows the text of its key in the current language on the text label of its object.
class LocalizationText : public LocalizedElement {
public:
    static void registerType(ComponentRegistry& registry);

    void setLocalizeText();

protected:
    void localize() override { setLocalizeText(); }
};

}  // namespace glintmoor
