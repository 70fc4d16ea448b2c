#pragma once

#include <functional>

#include "engine/core/EngineService.h"

namespace glintmoor {

// Stand-in of the social-network SDK, which the game uses only to report app activation. It
// must be initialised first (the callback comes on a later frame); activation before that is
// refused with a logged error.
class SocialSdk : public EngineService {
public:
    static constexpr const char* kSdk = "social";

    static SocialSdk& instance();

    void init(std::function<void()> onInitialized = nullptr);
    bool isInitialized() const { return initialized_; }
    void activateApp();

private:
    bool initCalled_ = false;
    bool initialized_ = false;
};

}  // namespace glintmoor
