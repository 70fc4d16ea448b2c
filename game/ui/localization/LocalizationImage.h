#pragma once

#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Shows the picture of its key in the current language on the interface image of its object, at
// the picture's own size unless the image is nine-sliced; again whenever the language changes.
class LocalizationImage : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    std::string key;

    void awake() override;
    void onDestroy() override;
    void setLocalizeImage();
};

}  // namespace glintmoor
