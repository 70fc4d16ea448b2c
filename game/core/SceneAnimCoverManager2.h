#pragma once

#include "game/core/SceneAnimCover.h"

namespace glintmoor {

// The light cover: from one small level of a run to the next, and replays.
class SceneAnimCoverManager2 : public SceneAnimCover<SceneAnimCoverManager2> {};

}  // namespace glintmoor
