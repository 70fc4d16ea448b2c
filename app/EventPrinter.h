#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace glintmoor {

class Engine;

// Writes what happens in a run as JSON lines, "frame" first, then "event": sceneLoaded, log,
// saved / saveDeferred, analytics (every event any analytics stand-in sends), levelStarted /
// levelWon / levelFailed (read from the app events Level_Started, Level_Complete and Level_Fail),
// dialogShown, adShown / adClosed / adRewarded / adDisplayFailed (the ad network's stand-in). Log
// lines and saved keys are heard from construction on, the rest from attach().
class EventPrinter {
public:
    // `frame` is the driver's frame counter, read at each line.
    EventPrinter(std::ostream& out, const std::uint64_t& frame);
    ~EventPrinter();
    EventPrinter(const EventPrinter&) = delete;
    EventPrinter& operator=(const EventPrinter&) = delete;

    // Listens to the engine's scene loads and analytics and to every dialog shown.
    void attach(Engine& engine);
    // Stops listening to the engine before it goes.
    void detach();

    void emit(const std::string& event,
              nlohmann::ordered_json fields = nlohmann::ordered_json::object());

    // Told every line after it is written, with its fields.
    std::function<void(const nlohmann::ordered_json&)> onLine;

    // The frame of the first levelWon or levelFailed line, if one was written.
    std::optional<std::uint64_t> levelEndFrame() const { return levelEndFrame_; }

private:
    std::ostream& out_;
    const std::uint64_t& frame_;
    std::size_t logListener_ = 0;
    std::size_t storeListener_ = 0;
    Engine* engine_ = nullptr;
    std::size_t sceneListener_ = 0;
    std::size_t analyticsListener_ = 0;
    std::size_t adsObserver_ = 0;
    std::optional<std::uint64_t> levelEndFrame_;
};

}  // namespace glintmoor
