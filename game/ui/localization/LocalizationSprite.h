#pragma once

#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Shows the picture of its key in the current language on the sprite renderer of its object;
// again whenever the language changes.
class LocalizationSprite : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    std::string key;

    void awake() override;
    void onDestroy() override;
    void setLocalizeImage();
};

}  // namespace glintmoor
