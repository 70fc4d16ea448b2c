#pragma once

#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Starts the ad-mediation SDK once per run with the account's key and the installation's user
// id, and, when the SDK reports itself ready, the attribution and social-network SDKs.
class MaxInitController : public Component {
public:
    static constexpr const char* userIdKey = "USER_ID";

    static void registerType(ComponentRegistry& registry);

    // The mediation account's SDK key, set on the component in its template.
    std::string SdkKey;

    void awake() override;
    void start() override;

    void init();
    // Fixed at the first start of the installation: its milliseconds then, in decimal.
    static std::string getUserID();

private:
    // Runs on the SDK's thread; everything it does goes to the main thread.
    static void onSdkInitialized();
};

}  // namespace glintmoor
