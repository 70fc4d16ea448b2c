#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Timer.h"

namespace glintmoor {

class GameObject;

// The toast told to a player whose button wanted a rewarded video when none is ready: a short
// line over the screen for a couple of seconds. One at a time; asking again while it shows keeps
// it up for another full stretch. It lives in the scene, so a scene load takes it away.
class NoAdsTips : public Component {
public:
    static constexpr float showSeconds = 2.0f;
    static constexpr const char* defaultText = "No video available right now";
    static constexpr const char* textKey = "noVideoTip";
    static constexpr int sortingOrder = 950;

    static void show();
    // The toast now showing, or null.
    static NoAdsTips* current();

    // What the toast says; the text label under it shows it.
    std::string text() const;

    void awake() override;
    void onDestroy() override;

private:
    static GameObject* build();
    void restart();

    Timer hideTimer_;
};

}  // namespace glintmoor
