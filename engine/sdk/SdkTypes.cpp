/*
 * Registers Sliceable under the name "Sliceable", which ties that string to the type.
 */
#include "engine/sdk/SdkTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/sdk/Sliceable.h"

namespace glintmoor {

void SdkTypes::registerAll(ComponentRegistry& registry) {
    registry.add<Sliceable>("Sliceable");
}

}  // namespace glintmoor
