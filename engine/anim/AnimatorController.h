#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace glintmoor {

// A state machine an Animator plays: named states, each showing a clip, and the transitions
// between them on triggers and at exit times. Read from a JSON file in content:
//
//   {"defaultState": "Idle",
//    "states": {"Idle": {"clip": "Open"}, "Closing": {"clip": "Close", "speed": 1}},
//    "transitions": [
//      {"from": "Idle", "to": "Closing", "trigger": "start"},
//      {"from": "Closing", "to": "Idle", "exitTime": 1, "duration": 0.2},
//      {"from": "any", "to": "Idle", "trigger": "reset", "canTransitionToSelf": true}],
//    "clips": {
//      "Close": {"length": 0.5, "loop": false,
//                "curves": [{"path": "Panel", "property": "Transform.localPosition",
//                            "interpolation": "linear",
//                            "keys": [[0, [0, 10, 0]], [0.5, [0, 0, 0]]]}],
//                "events": [{"time": 0.5, "function": "onFadeOutEnd"}]}}}
//
// A state's clip and speed (default 1) are optional. A transition needs a trigger, an exit time
// (a fraction of the state's length: 1 is its end) or both; "any" transitions need a trigger
// and leave their own target alone unless canTransitionToSelf. "duration" is a cross-fade in
// seconds (default 0: at once). A clip's length defaults to its last key or event; keys are
// [time, value] with values written as the property's type (a number, [x, y(, z(, w))] or a
// boolean); "interpolation" is "linear" (default) or "step", and flags always step.
class AnimatorController {
public:
    struct State {
        std::string name;
        int clip = -1;  // index into clips(), -1 for none
        float speed = 1.0f;
    };

    struct Transition {
        int from = -1;  // -1 for any state
        int to = 0;
        std::string trigger;  // empty when only the exit time counts
        std::optional<float> exitTime;
        float duration = 0.0f;
        bool canTransitionToSelf = false;
    };

    // Null when the file is missing or broken; the error names the file and the place in it.
    static std::shared_ptr<const AnimatorController> load(const std::string& resourcePath,
                                                          std::string& error);
    // Reads a parsed document; `file` only names it in errors.
    static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& document,
                                                           const std::string& file,
                                                           std::string& error);

    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    int defaultState() const { return defaultState_; }

    int findState(const std::string& name) const;
    int findClip(const std::string& name) const;
    bool hasTrigger(const std::string& name) const;
    // The length of the state's clip in seconds, 0 without one.
    float stateLength(int state) const;

private:
    friend class AnimatorControllerReader;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<AnimationClip> clips_;
    int defaultState_ = 0;
};

}  // namespace glintmoor
