/*
 * Keeps a single reminder scheduled while the player is away and removes it when they return.
 * Focus changes reach OnApplicationFocus through a listener added in awake: losing focus
 * schedules, gaining it clears. SetNotificationInfo checks the player's preference, clears what is
 * there and then schedules, so reminders do not pile up. GameSession holds the live instance that
 * Instance() returns.
 */
#include "game/services/prompts/LocalNotificationManager.h"

#include "engine/core/Ref.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/core/GameSession.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PrefManager.h"
#include "sdk/LocalNotifications.h"

namespace glintmoor {

namespace {

// The language tables arrive with the localization manager; until they do, the reminder speaks
// the default language's text.
std::string freeGiftMessage() {
    return LocalizationManager::Instance().getLocalizeString(
        LocalNotificationManager::kFreeGiftKey);
}

}  // namespace

LocalNotificationManager* LocalNotificationManager::Instance() {
    return GameSession::findLive<LocalNotificationManager>();
}

void LocalNotificationManager::awake() {
    GameSession::current().setLive(this);
    Ref<LocalNotificationManager> self(this);
    focusListener_ = Application::addFocusListener([self](bool focused) {
        if (self) {
            self->OnApplicationFocus(focused);
        }
    });
    // Also schedules at creation, so a reminder exists even if the game ends before a focus change
    // arrives.
    SetNotificationInfo();
}

void LocalNotificationManager::onDestroy() {
    Application::removeFocusListener(focusListener_);
    GameSession::clearLive(this);
}

void LocalNotificationManager::clearAll() {
    LocalNotifications::cancelAll();
    LocalNotifications::clearShown();
}

void LocalNotificationManager::SetNotificationInfo() {
    // With notifications off, this returns before clearing, so reminders scheduled earlier are
    // left to the caller.
    if (!PrefManager::isNotificationEnable()) {
        return;
    }
    clearAll();
    initActiveUserNotification();
}

void LocalNotificationManager::initActiveUserNotification() {
    LocalNotifications::Notification reminder;
    reminder.id = kFreeGiftId;
    reminder.title = Settings::instance().getString("app.productName", "Glintmoor");
    reminder.message = freeGiftMessage();
    reminder.backgroundArgb = 0xFF000000u;
    reminder.sound = true;
    reminder.vibrate = true;
    reminder.lights = true;
    reminder.largeIcon = "";
    reminder.soundName = "";
    reminder.channel = "default";
    LocalNotifications::schedule(std::move(reminder), kFreeGiftDelayMs);
}

void LocalNotificationManager::UpdateNoficication(bool value) {
    // Clears even for false, which removes a reminder scheduled while notifications were on. For
    // true, SetNotificationInfo still checks the stored preference, so that has to be saved before
    // this call.
    clearAll();
    if (value) {
        SetNotificationInfo();
    }
}

void LocalNotificationManager::OnApplicationFocus(bool focused) {
    if (focused) {
        clearAll();
    } else {
        SetNotificationInfo();
    }
}

}  // namespace glintmoor
