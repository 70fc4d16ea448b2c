#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the ads pieces with content: the SDK start-up, the rewarded-video buttons and the
// banner's lift. After the dialog framework: the video button is a ButtonBase.
class AdsTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
