#include "game/hands/HandDealMove.h"

namespace glintmoor {}  // namespace glintmoor
