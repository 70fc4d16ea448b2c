#include "game/ui/Roate1.h"

namespace glintmoor {}  // namespace glintmoor
