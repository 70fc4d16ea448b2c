#include "game/core/GameSetup.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/EngineTypes.h"
#include "game/compose/ComposeTypes.h"
#include "game/core/BaseController.h"
#include "game/core/DestroyOnEditor.h"
#include "game/core/DontDestroy.h"
#include "game/core/GameController.h"
#include "game/core/HelpManager.h"
#include "game/core/LoadingController.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "game/core/Splash.h"
#include "game/hands/Hand.h"
#include "game/hands/HandDealIce.h"
#include "game/hands/HandTypes.h"
#include "game/hands/TwoHands.h"
#include "game/level_objects/Door.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/GuideHelp.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/LaserShooter.h"
#include "game/level_objects/Lock.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/Money.h"
#include "game/level_objects/Spring.h"
#include "game/level_objects/Thorn.h"
#include "game/level_objects/Tnt.h"
#include "game/level_objects/Water.h"
#include "game/services/ads/BannerUIHelper.h"
#include "game/services/ads/ButtonVideo.h"
#include "game/services/ads/MaxInitController.h"
#include "game/services/ads/ZelkVideoBtn.h"
#include "game/services/analytics/AnalyticsImp.h"
#include "game/services/analytics/EventAnalyticsLifecycle.h"
#include "game/services/prompts/DialogUpgradeClient.h"
#include "game/services/prompts/GPReview.h"
#include "game/services/prompts/LocalNotificationManager.h"
#include "game/services/realname/CNAuthManager.h"
#include "game/services/realname/TestAuth.h"
#include "game/services/remote/NetManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/CoinUI.h"
#include "game/ui/DisplayHelperTypes.h"
#include "game/ui/MetaTypes.h"
#include "game/ui/PageView.h"
#include "game/ui/dialogs/DialogTypes.h"
#include "game/ui/dialogs/SettingDialogTypes.h"
#include "game/ui/localization/LocalizationTypes.h"
#include "game/ui/sound/SoundTypes.h"

namespace glintmoor {

void GameSetup::registerTypes() {
    ComponentRegistry& registry = ComponentRegistry::instance();
    EngineTypes::registerAll(registry);
    // A new game component adds its line here.
    DontDestroy::registerType(registry);
    DestroyOnEditor::registerType(registry);
    registry.add<HelpManager>("HelpManager");
    // The level framework: controllers, covers, start-up, the hand base, the rescue targets.
    BaseController::registerType(registry);
    PageView::registerType(registry);
    GameController::registerType(registry);
    LoadingController::registerType(registry);
    Splash::registerType(registry);
    SceneAnimCoverManager::registerType(registry);
    SceneAnimCoverManager2::registerType(registry);
    HandDealIce::registerType(registry);
    Hand::registerType(registry);
    TwoHands::registerType(registry);
    HandTypes::registerAll(registry);
    Man::registerType(registry);
    Help::registerType(registry);
    Door::registerType(registry);
    Lock::registerType(registry);
    Money::registerType(registry);
    GuideHelp::registerType(registry);
    // The gunmen, the laser turret and the physical hazards.
    Enemy1::registerType(registry);
    Enemy2::registerType(registry);
    LaserShooter::registerType(registry);
    Tnt::registerType(registry);
    Thorn::registerType(registry);
    Water::registerType(registry);
    Spring::registerType(registry);
    AnalyticsImp::registerType(registry);
    DialogTypes::registerAll(registry);
    // Texts and pictures in the player's language (after the dialogs: a language button is one).
    LocalizationTypes::registerAll(registry);
    // Coins: the payout with its effect, and the balance label.
    CoinManager::registerType(registry);
    CoinUI::registerType(registry);
    // The meta game: skins, unlock, bonus and gift dialogs, the free gift.
    MetaTypes::registerAll(registry);
    // The home screen: composing the hand for the next run.
    ComposeTypes::registerAll(registry);
    // Services: downloads, real-name verification, prompts and the analytics life cycle.
    NetManager::registerType(registry);
    CNAuthManager::registerType(registry);
    TestAuth::registerType(registry);
    LocalNotificationManager::registerType(registry);
    GPReview::registerType(registry);
    DialogUpgradeClient::registerType(registry);
    EventAnalyticsLifecycle::registerType(registry);
    // Ads: the SDK start-up, the video buttons and the banner's lift.
    MaxInitController::registerType(registry);
    ButtonVideo::registerType(registry);
    ZelkVideoBtn::registerType(registry);
    BannerUIHelper::registerType(registry);
    // Settings: the sound switches, the settings and debug windows, and the display helpers.
    SoundTypes::registerAll(registry);
    SettingDialogTypes::registerAll(registry);
    DisplayHelperTypes::registerAll(registry);
}

bool GameSetup::init() {
    registerTypes();
    const std::vector<std::string>& wrong = ComponentRegistry::instance().registrationErrors();
    for (const std::string& error : wrong) {
        Log::error("setup: " + error);
    }
    if (!wrong.empty()) {
        return false;
    }
    bool ok = ContentLoader::loadProject();
    ContentLoader::install();
    return ok;
}

}  // namespace glintmoor
