#pragma once

#include "game/core/SceneAnimCover.h"

namespace glintmoor {

// The full-screen cover: entering and leaving runs of levels and bonus levels.
class SceneAnimCoverManager : public SceneAnimCover<SceneAnimCoverManager> {
public:
    static void registerType(ComponentRegistry& registry) {
        registerFields(registry.add<SceneAnimCoverManager>("SceneAnimCoverManager"));
    }
};

}  // namespace glintmoor
