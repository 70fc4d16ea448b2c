#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePresenter.h"
#include "app/TouchScript.h"

namespace glintmoor {

// Runs the game without window or audio on a virtual clock at a fixed 60 frames a second, as
// fast as the machine allows, replays a script of touches, and prints what happens as JSON
// lines (EventPrinter). The same options and script give the same lines. A presenter, when
// given, is told of the run's start and of every frame (the screenshot mode draws them).
class HeadlessDriver {
public:
    static constexpr int kDefaultFrames = 600;
    // The cap of a run that waits for the level's end.
    static constexpr int kDefaultUntilEndFrames = 3600;
    static constexpr float kSecondsAfterEnd = 3.0f;
    // The cap of a run that plays a script with awaits, or waits for the game to settle.
    static constexpr int kDefaultUntilIdleFrames = 36000;
    // How long nothing but log lines must happen, after the script, for the game to be idle.
    static constexpr float kIdleSeconds = 3.0f;

    HeadlessDriver(const CommandLine& options, std::optional<TouchScript> script, std::ostream& out,
                   FramePresenter* presenter = nullptr);
    // The process exit code: 0 when the run went through, 1 when it could not start or its
    // script could not be played to the end (an await never met, a tap on a missing object).
    int run();

private:
    // Queues this frame's touches of the script on Input; false when a tap's object is gone.
    bool queueTouches();
    // Moves on to the next segment once the current one is delivered: arms its await, or
    // expands it at once when it has none.
    void advanceScript();
    // Called with every printed line: meets the armed await and notes activity.
    void onLine(const nlohmann::ordered_json& line);
    bool scriptDone() const;
    std::optional<glm::vec2> screenPoint(const TouchScript::Event& event) const;

    CommandLine options_;
    std::optional<TouchScript> script_;
    std::ostream& out_;
    FramePresenter* presenter_ = nullptr;
    std::uint64_t frame_ = 0;
    float frameTime_ = 1.0f / 60.0f;

    // The segment whose events are being delivered, its events and the next to deliver.
    std::size_t segment_ = 0;
    std::vector<TouchScript::Event> events_;
    std::size_t nextEvent_ = 0;
    // The next segment waits for its await to be met.
    bool waiting_ = false;
    // The frame of the last line that was not a log line, or of the last touch delivered.
    std::uint64_t lastActivity_ = 0;
    std::string failure_;
};

}  // namespace glintmoor
