#include "app/TouchScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/JsonReader.h"

namespace glintmoor {
namespace {

using Kind = TouchScript::Step::Kind;

// Frame times summed in floats fall a hair short; a time this close to a frame's end is in it.
constexpr double kTimeEpsilon = 1e-6;

bool readPoint(const nlohmann::json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        return false;
    }
    // Checked as doubles: converting one that does not fit to a float is undefined.
    for (std::size_t i = 0; i < 2; ++i) {
        double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1.0e9) {
            return false;
        }
    }
    out = {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
    return true;
}

bool isTime(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0;
}

// Reads one item of "touches"; `error` is set without the file and item prefix.
std::optional<TouchScript::Step> readStep(const nlohmann::json& item, std::string& error) {
    if (!item.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    TouchScript::Step step;
    int actions = 0;
    for (const auto& [key, value] : item.items()) {
        if (key == "time") {
            if (!isTime(value)) {
                error = "\"time\" must be a number of seconds, 0 or more";
                return std::nullopt;
            }
            step.time = value.get<double>();
        } else if (key == "down" || key == "move") {
            ++actions;
            step.kind = key == "down" ? Kind::Down : Kind::Move;
            glm::vec2 p;
            if (!readPoint(value, p)) {
                error = "\"" + key + "\" needs a point [x, y]";
                return std::nullopt;
            }
            step.points = {p};
        } else if (key == "up") {
            ++actions;
            step.kind = Kind::Up;
            if (value != true) {
                error = "\"up\" must be true";
                return std::nullopt;
            }
        } else if (key == "drag") {
            ++actions;
            step.kind = Kind::Drag;
            if (!value.is_array() || value.size() < 2) {
                error = "\"drag\" needs a list of at least two points [x, y]";
                return std::nullopt;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                glm::vec2 p;
                if (!readPoint(value[i], p)) {
                    error = "\"drag\" point " + std::to_string(i) + " is not a point [x, y]";
                    return std::nullopt;
                }
                step.points.push_back(p);
            }
        } else if (key != "duration") {
            error = "unknown key \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (!item.contains("time")) {
        error = "needs a \"time\"";
        return std::nullopt;
    }
    if (actions != 1) {
        error = "needs exactly one of \"down\", \"move\", \"up\" and \"drag\"";
        return std::nullopt;
    }
    if (step.kind == Kind::Drag) {
        if (!item.contains("duration") || !isTime(item["duration"])) {
            error = "a drag needs a \"duration\" in seconds, 0 or more";
            return std::nullopt;
        }
        step.duration = item["duration"].get<double>();
    } else if (item.contains("duration")) {
        error = "only a drag has a \"duration\"";
        return std::nullopt;
    }
    return step;
}

// The point a fraction u of the way along the polyline, measured by length.
glm::vec2 along(const std::vector<glm::vec2>& points, double u) {
    double total = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += glm::distance(points[i - 1], points[i]);
    }
    if (u >= 1.0 || total <= 0.0) {
        return points.back();
    }
    double left = u * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        double segment = glm::distance(points[i - 1], points[i]);
        if (left <= segment && segment > 0.0) {
            return glm::mix(points[i - 1], points[i], static_cast<float>(left / segment));
        }
        left -= segment;
    }
    return points.back();
}

}  // namespace

std::optional<TouchScript> TouchScript::load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file, error);
}

std::optional<TouchScript> TouchScript::parse(const std::string& text, const std::string& file,
                                              std::string& error) {
    std::optional<nlohmann::json> document = JsonReader::parse(text, file, error);
    if (!document) {
        return std::nullopt;
    }
    if (!document->is_object() || !document->contains("touches") ||
        !(*document)["touches"].is_array()) {
        error = file + ": expected an object with a \"touches\" list";
        return std::nullopt;
    }
    TouchScript script;
    for (const auto& [key, value] : document->items()) {
        if (key == "space") {
            if (value == "plane") {
                script.space = Space::Plane;
            } else if (value == "screen") {
                script.space = Space::Screen;
            } else {
                error = file + ": \"space\" must be \"plane\" or \"screen\"";
                return std::nullopt;
            }
        } else if (key != "touches") {
            error = file + ": unknown key \"" + key + "\"";
            return std::nullopt;
        }
    }
    const nlohmann::json& touches = (*document)["touches"];
    bool down = false;
    double earliest = 0.0;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const std::string where = file + ": touches[" + std::to_string(i) + "]: ";
        std::string itemError;
        std::optional<Step> step = readStep(touches[i], itemError);
        if (!step) {
            error = where + itemError;
            return std::nullopt;
        }
        if (step->time < earliest) {
            error = where + "time " + touches[i]["time"].dump() +
                    " is before the end of the item before it";
            return std::nullopt;
        }
        const bool needsDown = step->kind == Kind::Move || step->kind == Kind::Up;
        if (needsDown != down) {
            error = where + (down ? "the finger is already down" : "the finger is not down");
            return std::nullopt;
        }
        down = step->kind == Kind::Down || step->kind == Kind::Move;
        earliest = step->time + step->duration;
        // Every frame up to the end becomes events (a drag one per frame): the length bounds
        // what the script can make the driver allocate.
        if (earliest > kMaxSeconds) {
            error = where + "ends after " + std::to_string(static_cast<int>(kMaxSeconds)) +
                    " s; a script is at most that long";
            return std::nullopt;
        }
        script.steps.push_back(std::move(*step));
    }
    return script;
}

std::vector<TouchScript::Event> TouchScript::expand(double frameSeconds) const {
    auto frameOf = [frameSeconds](double time) {
        double frames = std::ceil(time / frameSeconds - kTimeEpsilon);
        return static_cast<std::uint64_t>(std::max(1.0, frames));
    };
    using PointerKind = Input::PointerEvent::Kind;
    std::vector<Event> events;
    for (const Step& step : steps) {
        const std::uint64_t frame = frameOf(step.time);
        switch (step.kind) {
            case Kind::Down:
                events.push_back({frame, PointerKind::Down, step.points.front()});
                break;
            case Kind::Move:
                events.push_back({frame, PointerKind::Move, step.points.front()});
                break;
            case Kind::Up: {
                glm::vec2 last = events.empty() ? glm::vec2(0.0f) : events.back().point;
                events.push_back({frame, PointerKind::Up, last});
                break;
            }
            case Kind::Drag: {
                events.push_back({frame, PointerKind::Down, step.points.front()});
                const std::uint64_t end = frameOf(step.time + step.duration);
                if (end == frame) {
                    events.push_back({frame, PointerKind::Move, step.points.back()});
                }
                for (std::uint64_t f = frame + 1; f <= end; ++f) {
                    double u = (static_cast<double>(f) * frameSeconds - step.time) / step.duration;
                    events.push_back(
                        {f, PointerKind::Move, along(step.points, std::clamp(u, 0.0, 1.0))});
                }
                events.push_back({end, PointerKind::Up, step.points.back()});
                break;
            }
        }
    }
    return events;
}

}  // namespace glintmoor
