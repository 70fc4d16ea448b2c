#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace glintmoor {

// Timed touches for the headless driver, read from a JSON file:
//
//   {"space": "plane" | "screen",
//    "touches": [{"time": 0.5, "down": [x, y]}, {"time": 0.6, "move": [x, y]},
//                {"time": 0.7, "up": true},
//                {"time": 1.0, "drag": [[x0, y0], [x1, y1], ...], "duration": 0.5},
//                {"time": 1.2, "tap": [x, y]}, {"time": 1.4, "tap": "Panel/NextButton"},
//                {"await": {"event": "sceneLoaded", "scene": "ALevel1"}},
//                {"time": 0.0, "include": "LevelSolutions/ALevel1_ICE"},
//                {"time": 0.2, "back": true}, {"time": 0.3, "text": "李雷"},
//                {"time": 0.4, "key": "Backspace"}, {"time": 6.0, "closeAd": true}],
//    "options": {"scene": "Splash", "hand": "ICE", "seed": 7, "prefs": {"coin": 500},
//                "clock": [startUtcSeconds, utcOffsetSeconds], "screen": [450, 800],
//                "remote": {...the remote settings document...}}}
//
// Times are seconds and never go back: from the start of the run, or from the moment the last
// "await" was met. An await holds the rest of the script until the driver prints a line with
// that event whose fields match. A tap is a down and, a frame later, an up; a tap on an object
// (a path as GameObject::find takes it) lands on that object's place on screen when it is
// delivered. An include plays a script from the content (a level's solution, say) as if its
// items stood here, its times counted from the include's own time. "plane" (the default) means
// world x, y on the plane z = 0; "screen" means pixels from the bottom-left corner, y up. The
// finger must be up for a down, a tap, a drag or an await and down for a move or an up; a drag
// leaves it up. "back" is the back key; "text" is text the input method committed and "key" an
// editing key (Backspace, Delete, Left, Right, Home, End, Enter), both for the focused field.
// "closeAd" presses the close of the ad on screen (before its countdown ends: no reward).
// "options" are the run's options, which a recording keeps so that the script alone replays it
// (the command line still wins where it gives one). Every error names the file and the item.
class TouchScript {
public:
    enum class Space { Plane, Screen };

    struct Step {
        enum class Kind { Down, Move, Up, Drag, Tap, Back, Text, Key, CloseAd };
        Kind kind = Kind::Down;
        double time = 0.0;
        // One point, none for an up or a tap on an object, the polyline for a drag.
        std::vector<glm::vec2> points;
        double duration = 0.0;
        // The object a tap lands on; empty when the tap has a point.
        std::string target;
        // The typed text, or the editing key's name.
        std::string text;
        // Included scripts keep their own space.
        Space space = Space::Plane;
    };

    // A line the script waits for: its "event" and the fields that must be equal.
    struct Await {
        std::string event;
        nlohmann::json fields = nlohmann::json::object();
        bool matches(const nlohmann::ordered_json& line) const;
        // As written in the script, for messages.
        std::string describe() const;
    };

    // The items between two awaits; the first segment has none and starts with the run.
    struct Segment {
        std::optional<Await> await;
        std::vector<Step> steps;
    };

    // One input event and the frame (1 = the run's first) whose input step receives it.
    struct Event {
        enum class Action { Pointer, Back, Text, Key, CloseAd };
        std::uint64_t frame = 1;
        Action action = Action::Pointer;
        Input::PointerEvent::Kind kind = Input::PointerEvent::Kind::Down;
        glm::vec2 point{0.0f};
        std::string target;
        Space space = Space::Plane;
        std::string text;
        Input::EditKey key = Input::EditKey::Enter;
    };

    // The options of the run the script was recorded in; each is unset when not given.
    struct Options {
        std::optional<std::string> scene;
        std::optional<std::string> hand;
        std::optional<std::uint32_t> seed;
        // Saved-game keys and their values as the command line's --pref takes them.
        std::vector<std::pair<std::string, std::string>> prefs;
        // The wall clock at the start: UTC seconds and the local offset.
        std::optional<std::pair<double, std::int64_t>> clock;
        std::optional<std::pair<int, int>> screen;
        // The remote settings record the run started with, as its document; a recorded run
        // downloads nothing, so this is all it knew of them.
        std::optional<std::string> remote;
    };

    // The editing keys by name, as "key" items write them.
    static std::optional<Input::EditKey> editKeyNamed(const std::string& name);
    static const char* editKeyName(Input::EditKey key);

    // The longest script the driver takes: an hour of play at 60 frames a second.
    static constexpr double kMaxSeconds = 3600.0;

    Space space = Space::Plane;
    std::vector<Segment> segments;
    Options options;

    static std::optional<TouchScript> load(const std::string& file, std::string& error);
    // `file` only names the script in errors.
    static std::optional<TouchScript> parse(const std::string& text, const std::string& file,
                                            std::string& error);

    bool hasAwaits() const { return segments.size() > 1; }

    // A segment as finger events at a fixed frame length, in delivery order, for a segment that
    // starts after frame `base` (0 for the run's start): an event at time t arrives in the first
    // frame that ends at or after t, and never before frame base + 1; a drag is a down, then one
    // move per frame along its polyline (evenly by length, the last exactly on its last point),
    // then an up in the frame of the last move.
    static std::vector<Event> expand(const Segment& segment, double frameSeconds,
                                     std::uint64_t base = 0);
};

}  // namespace glintmoor
