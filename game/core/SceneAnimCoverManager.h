#pragma once

#include "game/core/SceneAnimCover.h"

namespace glintmoor {

// The full-screen cover: entering and leaving runs of levels and bonus levels.
class SceneAnimCoverManager : public SceneAnimCover<SceneAnimCoverManager> {};

}  // namespace glintmoor
