/*
 * Registers the three prompt components under their names, the upgrade dialog with fields and
 * methods as well; registerAll passes one registry to their registerType functions, defined here
 * so that the prompts' own sources need not include the registry.
 */
#include "game/services/prompts/PromptTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/prompts/DialogUpgradeClient.h"
#include "game/services/prompts/GPReview.h"
#include "game/services/prompts/LocalNotificationManager.h"

namespace glintmoor {

void DialogUpgradeClient::registerType(ComponentRegistry& registry) {
    // Dialog is given as the base type. The quoted names are separate from the member pointers, so
    // a renamed C++ member can keep its string. onFinish is not among the fields: code that wants
    // it must set it directly.
    registry.add<DialogUpgradeClient, Dialog>("DialogUpgradeClient")
        .field("url", &DialogUpgradeClient::url)
        .field("forceUpgrade", &DialogUpgradeClient::forceUpgrade)
        .field("topClose", &DialogUpgradeClient::topClose)
        .method("onClick", &DialogUpgradeClient::onClick)
        .method("noUpgrade", &DialogUpgradeClient::noUpgrade);
}

void GPReview::registerType(ComponentRegistry& registry) {
    registry.add<GPReview>("GPReview");
}

void LocalNotificationManager::registerType(ComponentRegistry& registry) {
    registry.add<LocalNotificationManager>("LocalNotificationManager");
}

void PromptTypes::registerAll(ComponentRegistry& registry) {
    LocalNotificationManager::registerType(registry);
    GPReview::registerType(registry);
    DialogUpgradeClient::registerType(registry);
}

}  // namespace glintmoor
