#pragma once

#include <cstdint>
#include <glm/glm.hpp>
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
//                {"time": 1.0, "drag": [[x0, y0], [x1, y1], ...], "duration": 0.5}]}
//
// Times are seconds from the start of the run and never go back. "plane" (the default) means
// world x, y on the plane z = 0; "screen" means pixels from the bottom-left corner, y up. The
// finger must be up for a down or a drag and down for a move or an up; a drag leaves it up. Every
// error names the file and the item.
class TouchScript {
public:
    enum class Space { Plane, Screen };

    struct Step {
        enum class Kind { Down, Move, Up, Drag };
        Kind kind = Kind::Down;
        double time = 0.0;
        // One point, none for an up, the polyline for a drag.
        std::vector<glm::vec2> points;
        double duration = 0.0;
    };

    // One finger event and the frame (1 = the run's first) whose input step receives it.
    struct Event {
        std::uint64_t frame = 1;
        Input::PointerEvent::Kind kind = Input::PointerEvent::Kind::Down;
        glm::vec2 point{0.0f};
    };

    // The latest time an item may end at: an hour of play, far beyond any level.
    static constexpr double kMaxSeconds = 3600.0;

    Space space = Space::Plane;
    std::vector<Step> steps;

    static std::optional<TouchScript> load(const std::string& file, std::string& error);
    // `file` only names the script in errors.
    static std::optional<TouchScript> parse(const std::string& text, const std::string& file,
                                            std::string& error);

    // The script as finger events at a fixed frame length, in delivery order: an event at time t
    // arrives in the first frame that ends at or after t; a drag is a down, then one move per
    // frame along its polyline (evenly by length, the last exactly on its last point), then an
    // up in the frame of the last move.
    std::vector<Event> expand(double frameSeconds) const;
};

}  // namespace glintmoor
