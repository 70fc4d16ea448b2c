#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/TouchScript.h"

namespace glintmoor {

// Plays a script into Input frame by frame: delivers each segment's events on their frames,
// holds the next segment until its await is met by a printed line, and places taps on objects
// where they are on screen when delivered. The headless driver and the windowed replay share
// it, so a script plays the same in both.
class ScriptPlayer {
public:
    ScriptPlayer(std::optional<TouchScript> script, float frameSeconds);

    // Expands the first segment and arms the first await; before the game starts, so that a
    // line of the first scene's load can meet it.
    void start();
    // Queues on Input the events due by `frame`; false when a tap names an object that is not
    // on screen (failure() says which).
    bool deliver(std::uint64_t frame);
    // Every line the run prints, with the frame it was printed in.
    void onLine(const nlohmann::ordered_json& line, std::uint64_t frame);

    bool hasScript() const { return script_.has_value(); }
    bool hasAwaits() const { return script_ && script_->hasAwaits(); }
    // Every event delivered and no await left.
    bool done() const;
    // The await the script is held by, if any.
    std::optional<std::string> waitingFor() const;
    const std::string& failure() const { return failure_; }
    // The frame of the last line that was not a log line, or of the last event delivered.
    std::uint64_t lastActivity() const { return lastActivity_; }

private:
    void advance(std::uint64_t frame);
    std::optional<glm::vec2> screenPoint(const TouchScript::Event& event) const;

    std::optional<TouchScript> script_;
    float frameSeconds_;
    std::size_t segment_ = 0;
    std::vector<TouchScript::Event> events_;
    std::size_t next_ = 0;
    bool waiting_ = false;
    std::uint64_t lastActivity_ = 0;
    std::string failure_;
};

}  // namespace glintmoor
