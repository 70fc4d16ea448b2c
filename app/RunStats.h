#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace glintmoor {

// What a driven run cost in wall time and memory, for --stats: the frame times (p50, p99,
// maximum), how long the frame that loaded each scene took, and the peak resident memory. It
// reads the machine's steady clock, never the game's: the game runs on its virtual clock.
class RunStats {
public:
    void beginFrame();
    void endFrame();
    // The game's start (its first scene load) ran since beginFrame; it is no frame of the run.
    void endStartup();
    // A scene finished loading during the current frame; that frame's time is its load time.
    void sceneLoaded(const std::string& name);

    // {"frames", "frameMs": {"total", "p50", "p99", "max"}, "worstAfterFirst": {"frame", "ms"},
    //  "worstInPlay": {"frame", "ms"} (no scene's load frame), "sceneLoadMs": [{"scene",
    //  "frame", "ms"}], "peakRssKb"}
    nlohmann::ordered_json toJson() const;

    static long peakRssKb();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart_;
    std::vector<double> frameMs_;
    struct Load {
        std::string scene;
        std::size_t frame;  // 0 for the start
        double ms;
    };
    std::vector<Load> loads_;
    std::vector<std::string> loadedThisFrame_;
};

}  // namespace glintmoor
