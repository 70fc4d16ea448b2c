#include "game/core/DestroyOnEditor.h"

namespace glintmoor {}  // namespace glintmoor
