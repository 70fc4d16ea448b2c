#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// The free-gift reminder: scheduled a day ahead each time the player leaves the game with
// notifications wanted, and cleared each time they come back, so it only ever shows after a
// whole day away.
class LocalNotificationManager : public Component {
public:
    static constexpr int kFreeGiftId = 1;
    static constexpr std::int64_t kFreeGiftDelayMs = 86'400'000;
    static constexpr const char* kFreeGiftKey = "notificationFreeGift";

    static void registerType(ComponentRegistry& registry);

    // The last one created; null when there is none.
    static LocalNotificationManager* Instance();

    void SetNotificationInfo();
    void initActiveUserNotification();
    // The notification request dialog calls it with true once the player has accepted.
    void UpdateNoficication(bool value);
    void OnApplicationFocus(bool focused);

    // Cancels the pending reminders and clears the shown ones.
    static void clearAll();

    void awake() override;
    void onDestroy() override;

private:
    std::size_t focusListener_ = 0;
};

}  // namespace glintmoor
