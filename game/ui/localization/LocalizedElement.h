#pragma once

#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

// Base of the components that bind a scene element to the key of a text or picture: shows the
// key's entry in the current language when created, and again whenever the language changes.
class LocalizedElement : public Component {
public:
    std::string key;

    void awake() override;
    void onDestroy() override;

protected:
    // Puts the key's entry for the current language on the element.
    virtual void localize() = 0;
};

}  // namespace glintmoor
