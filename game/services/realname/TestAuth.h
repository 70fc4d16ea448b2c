#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class CNAuthManager;
class ComponentRegistry;

// Sets the real-name screen's age-rating badge to 16+ when created.
class TestAuth : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<CNAuthManager> cNAuthManager;

    void awake() override;
};

}  // namespace glintmoor
