#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {

// Writes down the animation events its object receives, and runs a test's action on each.
class EventLog : public Component {
public:
    std::vector<std::string> calls;
    std::function<void(const std::string&)> action;

    void onAnimationEvent(const std::string& function) override {
        calls.push_back(function);
        if (action) {
            action(function);
        }
    }
};

// A transition cover like the game's: "start" closes it over 0.5 s and reports onFadeOutEnd
// when it is shut, "end" opens it again over 0.25 s. The panel sits at y = 10 while open and at
// y = 0 while covering.
constexpr const char* kCoverController = R"({
    "defaultState": "Idle",
    "states": {
        "Idle": {"clip": "Open"},
        "Closing": {"clip": "Close"},
        "Covered": {"clip": "Shut"},
        "Opening": {"clip": "Reveal"}
    },
    "transitions": [
        {"from": "Idle", "to": "Closing", "trigger": "start"},
        {"from": "Closing", "to": "Covered", "exitTime": 1},
        {"from": "Covered", "to": "Opening", "trigger": "end"},
        {"from": "Opening", "to": "Idle", "exitTime": 1}
    ],
    "clips": {
        "Open": {"curves": [{"path": "Panel", "property": "Transform.localPosition",
                             "keys": [[0, [0, 10, 0]]]}]},
        "Close": {"length": 0.5,
                  "curves": [{"path": "Panel", "property": "Transform.localPosition",
                              "keys": [[0, [0, 10, 0]], [0.5, [0, 0, 0]]]}],
                  "events": [{"time": 0.5, "function": "onFadeOutEnd"}]},
        "Shut": {"curves": [{"path": "Panel", "property": "Transform.localPosition",
                             "keys": [[0, [0, 0, 0]]]}]},
        "Reveal": {"curves": [{"path": "Panel", "property": "Transform.localPosition",
                               "keys": [[0, [0, 0, 0]], [0.25, [0, 10, 0]]]}]}
    }
})";

// Content in a folder of the test's own, the animation types registered, frames of 1/64 s.
class AnimFixture : public ContentFixture {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    AnimFixture() {
        AnimTypes::registerAll(ComponentRegistry::instance());
        ComponentRegistry::instance().add<EventLog>("EventLog");
    }

    void frames(int count, float length = kFrame) { engine.runFrames(count, length); }

    // An object named `name` with an event log and an animator playing `controllerPath`.
    Animator* animated(const std::string& name, const std::string& controllerPath,
                       Animator::UpdateMode mode = Animator::UpdateMode::Normal) {
        GameObject* g = GameObject::create(name);
        g->addComponent<EventLog>();
        auto* animator = g->addComponent<Animator>();
        animator->controller = ResourcePath{controllerPath};
        animator->updateMode = mode;
        return animator;
    }

    // A cover object with its panel child, playing kCoverController.
    Animator* cover(const std::string& name,
                    Animator::UpdateMode mode = Animator::UpdateMode::Normal) {
        content.write("Anim/Cover.json", kCoverController);
        Animator* animator = animated(name, "Anim/Cover", mode);
        GameObject::create("Panel", &animator->transform());
        return animator;
    }

    static EventLog& log(Animator* animator) {
        return *animator->gameObject().getComponent<EventLog>();
    }
    static float panelY(Animator* animator) {
        return animator->transform().find("Panel")->localPosition().y;
    }
};

}  // namespace glintmoor
