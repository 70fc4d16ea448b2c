#include "game/services/prompts/AppStoreRate.h"

#include "engine/platform/KeyValueStore.h"
#include "game/core/Util.h"

namespace glintmoor {

int AppStoreRate::getLastShowTime() {
    return KeyValueStore::shared().getInt(lastShowTimeKey, 0);
}

void AppStoreRate::setLastShowTime() {
    KeyValueStore::shared().setInt(lastShowTimeKey, Util::GetCurrentTime());
}

bool AppStoreRate::isTimeValid() {
    // In 64 bits: a stored time far in the past must not wrap the difference.
    return static_cast<long long>(Util::GetCurrentTime()) - getLastShowTime() > 86399;
}

void AppStoreRate::GoToCommnet() {}

}  // namespace glintmoor
