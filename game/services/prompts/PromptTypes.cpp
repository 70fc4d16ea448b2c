#include "game/services/prompts/PromptTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/prompts/DialogUpgradeClient.h"
#include "game/services/prompts/GPReview.h"
#include "game/services/prompts/LocalNotificationManager.h"

namespace glintmoor {

void PromptTypes::registerAll(ComponentRegistry& registry) {
    LocalNotificationManager::registerType(registry);
    GPReview::registerType(registry);
    DialogUpgradeClient::registerType(registry);
}

}  // namespace glintmoor
