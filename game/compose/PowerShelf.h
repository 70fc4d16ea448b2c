#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class ComponentRegistry;
class Image;
class Text;

// The home screen's shelf of powers: one icon per hand type of the catalogue, in colour once
// the player has met that hand and as a dark silhouette before, under a count of those met.
class PowerShelf : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // Each icon's object is named after its hand type ("ICE", "FIRE"...).
    std::vector<Ref<Image>> icons;
    Ref<Text> caption;  // its key's text takes the count met and the count in all

    void awake() override;
    void start() override;
    void onDestroy() override;
    // Tints the icons and writes the count, again whenever the language changes.
    void refresh();

    // Whether the player has met `handType`: the ice hand from the start, the others once
    // their introduction has been shown.
    static bool met(const std::string& handType);
};

}  // namespace glintmoor
