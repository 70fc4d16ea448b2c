#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/dialogs/ButtonBase.h"

namespace glintmoor {

class ComponentRegistry;
class Image;

// A stand-alone on/off switch: a tap flips it, redraws its picture and tells the subclass.
class ButtonToggle : public ButtonBase {
public:
    static void registerType(ComponentRegistry& registry);

    // Picture paths of the two states.
    std::string on;
    std::string off;
    bool isOn = false;
    // The image on the button's own object, found before the first frame.
    Ref<Image> img;

    bool IsOn() const { return isOn; }
    void IsOn(bool value);

    void start() override;
    void OnClick() override;
    void Toggle();
    virtual void onToggle() {}
    void UpdateButtons();
};

}  // namespace glintmoor
