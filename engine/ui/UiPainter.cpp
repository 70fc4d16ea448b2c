#include "engine/ui/UiPainter.h"

#include "engine/render/SpriteBatch.h"

namespace glintmoor {

void UiPainter::paint(SpriteBatch& batch) {
    batch.clear();
}

}  // namespace glintmoor
