#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the ads pieces with content: the SDK start-up, the rewarded-video buttons and the
// banner's lift. After the dialog framework: the video button is a ButtonBase.
// The folder's registerType functions are defined in AdsTypes.cpp (docs/cpp-idioms.md).
class AdsTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
