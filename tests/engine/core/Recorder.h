#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace glintmoor {

// Writes every hook it receives into a shared journal as "label.hook", and runs the action a test
// has attached to that hook, so a test can read the exact order the engine called things in.
class Recorder : public Component {
public:
    using Action = std::function<void(Recorder&)>;

    // Physics steps fall on frames that depend on the frame length; most tests leave them out of
    // the journal (they are still counted).
    bool journalsFixedSteps = false;

    Recorder(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    // Runs `action` each time `hook` is called ("awake", "update", ...).
    void on(const std::string& hook, Action action) { actions_[hook] = std::move(action); }
    int count(const std::string& hook) const {
        auto it = counts_.find(hook);
        return it == counts_.end() ? 0 : it->second;
    }

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate", journalsFixedSteps); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const std::string& hook, bool journaled = true) {
        ++counts_[hook];
        if (journaled) {
            journal_->push_back(label_ + "." + hook);
        }
        auto it = actions_.find(hook);
        if (it != actions_.end() && it->second) {
            // A copy: the action may replace itself.
            Action action = it->second;
            action(*this);
        }
    }

    std::vector<std::string>* journal_;
    std::string label_;
    std::map<std::string, Action> actions_;
    std::map<std::string, int> counts_;
};

}  // namespace glintmoor
