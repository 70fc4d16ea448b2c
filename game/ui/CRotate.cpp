#include "game/ui/CRotate.h"

namespace glintmoor {}  // namespace glintmoor
