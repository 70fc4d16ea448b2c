#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

// Marks the objects of a tutorial overlay; it has no behaviour of its own.
class GuideHelp : public Component {};

}  // namespace glintmoor
