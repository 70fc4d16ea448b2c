#pragma once

#include "game/core/BaseController.h"

namespace glintmoor {

class ComponentRegistry;

// The loading screen: records the install day and the version that runs, refreshes the remote
// settings while a minimum wait runs, and opens "Compose" once both are done.
class LoadingController : public BaseController {
public:
    static constexpr const char* versionKey = "version";
    static constexpr float minimumWait = 1.0f;
    // When on (the China build), consent and real-name verification come before the game.
    static constexpr const char* realNameSetting = "cn.realName";
    static constexpr const char* realNameTemplate = "RealName/CNAuth";

    static void registerType(ComponentRegistry& registry);

    int eventFinishCount = 0;
    int eventCount = 2;

    void awake() override;
    void start() override;

    // One start-up task has ended; the last one starts the game.
    void onEventFinish();

private:
    void checkClientVersion();
    void startGame();
    // Refreshes the remote settings and calls onEventFinish when that has ended, whatever the
    // outcome.
    void refreshRemoteConfig();
};

}  // namespace glintmoor
