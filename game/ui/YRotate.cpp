#include "game/ui/YRotate.h"

namespace glintmoor {}  // namespace glintmoor
