/*
 * Times a run's frames and sums them up as JSON. beginFrame() marks the moment that endFrame() or
 * endStartup() measures from; scenes reported in between wait in loadedThisFrame_ until that time
 * is known. Frames count from 1, so frame n is at frameMs_[n - 1].
 */
#include "app/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace glintmoor {
namespace {

// Takes a copy because it sorts, and toJson() needs frameMs_ in frame order.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // The nearest rank, as an index: of 10 values, p50 takes ceil(5) - 1 = 4, the fifth smallest,
    // and p99 takes ceil(9.9) - 1 = 9, the largest.
    auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

double rounded(double ms) {
    return std::round(ms * 100.0) / 100.0;
}

}  // namespace

void RunStats::beginFrame() {
    frameStart_ = Clock::now();
}

void RunStats::endFrame() {
    std::chrono::duration<double, std::milli> took = Clock::now() - frameStart_;
    frameMs_.push_back(took.count());
    for (std::string& name : loadedThisFrame_) {
        // The time is already pushed, so size() is this frame's number. Scenes loaded in the same
        // frame are each given its whole time.
        loads_.push_back({std::move(name), frameMs_.size(), took.count()});
    }
    loadedThisFrame_.clear();
}

void RunStats::endStartup() {
    std::chrono::duration<double, std::milli> took = Clock::now() - frameStart_;
    for (std::string& name : loadedThisFrame_) {
        loads_.push_back({std::move(name), 0, took.count()});
    }
    loadedThisFrame_.clear();
}

void RunStats::sceneLoaded(const std::string& name) {
    loadedThisFrame_.push_back(name);
}

long RunStats::peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

nlohmann::ordered_json RunStats::toJson() const {
    nlohmann::ordered_json loads = nlohmann::ordered_json::array();
    for (const Load& load : loads_) {
        loads.push_back({{"scene", load.scene}, {"frame", load.frame}, {"ms", rounded(load.ms)}});
    }
    // The first frame builds the first scene and the renderer; a level's hitches come after.
    nlohmann::ordered_json worst = nullptr;
    // With fewer than two frames there is none after the first, and the entry stays null.
    if (frameMs_.size() > 1) {
        auto it = std::max_element(frameMs_.begin() + 1, frameMs_.end());
        // The offset from begin() counts from 0, so index 4 is reported as frame 5.
        worst = {{"frame", it - frameMs_.begin() + 1}, {"ms", rounded(*it)}};
    }
    // A scene's load frame is its first, drawn behind a cover; what a player feels as a hitch
    // is any other frame past the run's first.
    nlohmann::ordered_json worstInPlay = nullptr;
    std::size_t worstFrame = 0;
    for (std::size_t frame = 2; frame <= frameMs_.size(); ++frame) {
        const bool loadFrame = std::any_of(loads_.begin(), loads_.end(), [frame](const Load& load) {
            return load.frame == frame;
        });
        // 0 means no candidate yet and is tested first, so worstFrame - 1 never wraps below zero.
        // Of equal times the earlier frame stays.
        if (!loadFrame && (worstFrame == 0 || frameMs_[frame - 1] > frameMs_[worstFrame - 1])) {
            worstFrame = frame;
        }
    }
    if (worstFrame != 0) {
        worstInPlay = {{"frame", worstFrame}, {"ms", rounded(frameMs_[worstFrame - 1])}};
    }
    const double max = frameMs_.empty() ? 0.0 : *std::max_element(frameMs_.begin(), frameMs_.end());
    double total = 0.0;
    for (double ms : frameMs_) {
        total += ms;
    }
    return {{"frames", frameMs_.size()},
            {"frameMs",
             {{"total", rounded(total)},
              {"p50", rounded(percentile(frameMs_, 0.50))},
              {"p99", rounded(percentile(frameMs_, 0.99))},
              {"max", rounded(max)}}},
            {"worstAfterFirst", worst},
            {"worstInPlay", worstInPlay},
            {"sceneLoadMs", loads},
            {"peakRssKb", peakRssKb()}};
}

}  // namespace glintmoor
