#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Button;
class ComponentRegistry;

// Base of the game's own buttons: a tap on the button control of the same object calls the
// virtual OnClick.
class ButtonBase : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // The button control on this object, found at creation; without one nothing is tapped.
    Ref<Button> btn;

    void awake() override;
    void start() override {}
    void onDestroy() override;
    virtual void OnClick() {}

private:
    std::size_t clickListener_ = 0;
};

}  // namespace glintmoor
