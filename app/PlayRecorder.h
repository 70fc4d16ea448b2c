#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "app/TouchScript.h"

namespace glintmoor {

// Writes down what the player does in the window as a script that the headless driver replays
// exactly: the touches in screen pixels, the back key and typing, each at its frame; an await
// after every scene load and every dialog shown, so later times count from there; and the
// run's options (scene, hand, seed, prefs, the clock at the start, the screen size). The script
// is kept in memory and written whole, to a temporary file renamed over the old one, when a
// scene loads and when the run ends: a kill leaves the last complete version.
class PlayRecorder {
public:
    PlayRecorder(std::string file, TouchScript::Options options, float frameSeconds);

    // What the platform queued for the input step of `frame`, before the engine takes it.
    void captureInput(std::uint64_t frame);
    // After the frame: typing that no field took stays queued, and must not be written twice.
    void afterFrame();
    // Every line the run prints (as the headless driver would), with its frame.
    void onLine(const nlohmann::ordered_json& line, std::uint64_t frame);
    // Writes the script; false (logged) when the file cannot be written.
    bool flush();

    const nlohmann::ordered_json& script() const { return script_; }

private:
    void add(std::uint64_t frame, nlohmann::ordered_json item);

    std::string file_;
    float frameSeconds_;
    nlohmann::ordered_json script_;
    // The frame times count from: the last await met, or the start.
    std::uint64_t base_ = 0;
    bool fingerDown_ = false;
    glm::vec2 lastPoint_{0.0f};
    std::string textLeft_;
    std::size_t keysLeft_ = 0;
};

}  // namespace glintmoor
