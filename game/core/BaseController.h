#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class ComponentRegistry;

// Base of the scene controllers (the loading screen's and every level's): makes sure the
// persistent object exists and starts or stops the background music for its scene.
class BaseController : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // Template of the persistent object that survives scene loads.
    ResourcePath DontDestroy;
    // The one instance of that object, created by the first controller of the game (the
    // session's).
    static Ref<GameObject>& dontDestroyInstance();
    bool enableMusic = true;

    void awake() override;
};

}  // namespace glintmoor
