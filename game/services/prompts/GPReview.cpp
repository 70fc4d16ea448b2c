#include "game/services/prompts/GPReview.h"

#include "engine/core/Log.h"

namespace glintmoor {

void GPReview::show() {
    Log::error("vrd GPReview.show: a store review was asked for; no store is connected");
}

}  // namespace glintmoor
