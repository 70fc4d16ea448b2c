#pragma once

#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Shows the text of its key in the current language on the text label of its object, and again
// whenever the language changes.
class LocalizationText : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    std::string key;

    void awake() override;
    void onDestroy() override;
    void setLocalizeText();
};

}  // namespace glintmoor
