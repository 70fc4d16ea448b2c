#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;
class InputField;
class Text;

// The developer window: adds typed coins, unlocks every skin, jumps into a level of a hand.
class DialogDebug : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<InputField> inputField;
    // Where a refused amount is explained; optional.
    Ref<Text> messageTxt;

    // The typed amount when it is a whole number from 1 up that keeps the balance within a
    // signed 32-bit integer; otherwise the key of the message that refuses it.
    struct Amount {
        std::optional<int> coins;
        std::string refusal;
    };
    static Amount readAmount(const std::string& typed, int balance);

    void addCoin();
    void unlockAllMan();
    // `hand` is a hand type's name ("FIRE"); an unknown name is logged and ignored.
    void goToLevel(const std::string& hand);
    void goToLevelICE() { goToLevel("ICE"); }
    void goToLevelDRAW() { goToLevel("DRAW"); }
    void goToLevelHIDE() { goToLevel("HIDE"); }
    void goToLevelFIRE() { goToLevel("FIRE"); }
    void goToLevelZOOMIN() { goToLevel("ZOOMIN"); }

private:
    void say(const std::string& key, const std::string& value = "");
};

}  // namespace glintmoor
