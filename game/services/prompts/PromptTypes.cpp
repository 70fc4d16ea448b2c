/*
 * Makes the prompt components known to the component registry under fixed names; registerAll calls
 * the registration functions, and the names are the keys under which the registry files the types.
 */
#include "game/services/prompts/PromptTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/prompts/GPReview.h"
#include "game/services/prompts/LocalNotificationManager.h"

namespace glintmoor {

void GPReview::registerType(ComponentRegistry& registry) {
    registry.add<GPReview>("GPReview");
}

void LocalNotificationManager::registerType(ComponentRegistry& registry) {
    registry.add<LocalNotificationManager>("LocalNotificationManager");
}

void PromptTypes::registerAll(ComponentRegistry& registry) {
    LocalNotificationManager::registerType(registry);
    GPReview::registerType(registry);
}

}  // namespace glintmoor
