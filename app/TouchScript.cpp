/*
 * Turns a JSON script into segments of checked steps, and a segment into input events tied to
 * frame numbers. load reads a file and hands its text to parse, which checks the header and
 * options and then lets one ItemReader walk the touches, opening a new segment at each await.
 * Included scripts run through that same reader, so finger state and time order carry across their
 * borders. Errors come back as text that names the file, and a failed parse yields no script.
 * expand relies on these checks and takes point counts and time order as given.
 */
#include "app/TouchScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/JsonReader.h"
#include "engine/data/Resources.h"
#include "game/core/HandType.h"

namespace glintmoor {
namespace {

using Kind = TouchScript::Step::Kind;

// Frame times summed in floats fall a hair short; a time this close to a frame's end is in it.
constexpr double kTimeEpsilon = 1e-6;

// Writes `out` only on success. Exactly two numbers are taken, each finite and at most a million
// in size either way, so [3] and [1, 2, 3] both fail.
bool readPoint(const nlohmann::json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        return false;
    }
    const double x = v[0].get<double>();
    const double y = v[1].get<double>();
    // Points far outside any screen or level only make beams and drags absurdly long.
    constexpr double kFar = 1e6;
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > kFar || std::abs(y) > kFar) {
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// The type test comes first because get<double> throws on a value such as a string. Both ends
// count: 0 and kMaxSeconds are valid.
bool isTime(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0 &&
           v.get<double>() <= TouchScript::kMaxSeconds;
}

// Reads one touch item of "touches"; `error` is set without the file and item prefix.
std::optional<TouchScript::Step> readStep(const nlohmann::json& item, std::string& error) {
    TouchScript::Step step;
    // Counts the keys that name an action, so that an item with none or with several is refused
    // after the loop. {"time": 1, "down": [0, 0], "up": true} counts 2.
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
            // Only the JSON value true passes; 1 or "true" is a different type and compares
            // unequal.
            if (value != true) {
                error = "\"up\" must be true";
                return std::nullopt;
            }
        } else if (key == "tap") {
            ++actions;
            step.kind = Kind::Tap;
            glm::vec2 p;
            // A name leaves `points` empty, which is how expand tells that the tap has no point of
            // its own. An empty name falls through to readPoint, which rejects it.
            if (value.is_string() && !value.get<std::string>().empty()) {
                step.target = value.get<std::string>();
            } else if (readPoint(value, p)) {
                step.points = {p};
            } else {
                error = "\"tap\" needs a point [x, y] or the name of an object";
                return std::nullopt;
            }
        } else if (key == "back") {
            ++actions;
            step.kind = Kind::Back;
            if (value != true) {
                error = "\"back\" must be true";
                return std::nullopt;
            }
        } else if (key == "closeAd") {
            ++actions;
            step.kind = Kind::CloseAd;
            if (value != true) {
                error = "\"closeAd\" must be true";
                return std::nullopt;
            }
        } else if (key == "text") {
            ++actions;
            step.kind = Kind::Text;
            if (!value.is_string() || value.get<std::string>().empty()) {
                error = "\"text\" needs the text typed";
                return std::nullopt;
            }
            step.text = value.get<std::string>();
        } else if (key == "key") {
            ++actions;
            step.kind = Kind::Key;
            // The name is checked here but kept as text; expand looks it up again to get the key.
            if (!value.is_string() || !TouchScript::editKeyNamed(value.get<std::string>())) {
                error = "\"key\" must be Backspace, Delete, Left, Right, Home, End or Enter";
                return std::nullopt;
            }
            step.text = value.get<std::string>();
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
        error =
            "needs exactly one of \"down\", \"move\", \"up\", \"tap\", \"drag\", \"await\" and "
            "\"include\"";
        return std::nullopt;
    }
    // A drag must state its duration, even if it is 0. Other kinds keep the default 0, so the
    // reader can add time and duration for every step alike.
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

std::optional<TouchScript::Await> readAwait(const nlohmann::json& item, std::string& error) {
    // An await has no time of its own, so even a "time" beside it is refused.
    if (item.size() != 1) {
        error = "an \"await\" stands alone in its item";
        return std::nullopt;
    }
    const nlohmann::json& value = item["await"];
    if (!value.is_object() || !value.contains("event") || !value["event"].is_string()) {
        error = "\"await\" needs an object with an \"event\" name";
        return std::nullopt;
    }
    TouchScript::Await await;
    for (const auto& [key, field] : value.items()) {
        if (key == "event") {
            await.event = field.get<std::string>();
        } else {
            // The other fields are kept as they are, of whatever type, for matches to compare with
            // the printed line.
            await.fields[key] = field;
        }
    }
    return await;
}

// Reads a "touches" list into `script`, after what is already there. Included scripts come
// through here too, with their times moved by `offset` and their own space.
class ItemReader {
public:
    // Keeps references to both arguments, so they must outlive the reader. The script needs a
    // segment already in place, because steps are appended to the last one.
    ItemReader(TouchScript& script, std::string& error) : script_(script), error_(error) {}

    bool read(const nlohmann::json& touches, const std::string& file, TouchScript::Space space,
              double offset, bool included) {
        // Stops at the first bad item. Steps read before it stay in the script, so a caller must
        // drop the script when this returns false.
        for (std::size_t i = 0; i < touches.size(); ++i) {
            const std::string where = file + ": touches[" + std::to_string(i) + "]: ";
            const nlohmann::json& item = touches[i];
            if (!item.is_object()) {
                error_ = where + "expected an object";
                return false;
            }
            if (item.contains("await")) {
                if (included) {
                    error_ = where + "an included script cannot wait";
                    return false;
                }
                std::string itemError;
                std::optional<TouchScript::Await> await = readAwait(item, itemError);
                if (!await) {
                    error_ = where + itemError;
                    return false;
                }
                // Because a finger can't be held across an await, every segment that is read
                // begins with the finger up, and an up finds its down within its own segment.
                if (down_) {
                    error_ = where + "the finger is still down";
                    return false;
                }
                script_.segments.push_back({std::move(await), {}});
                // Times start again from 0 after an await, so the next item may carry a smaller
                // time than the one before it.
                earliest_ = 0.0;
                continue;
            }
            if (item.contains("include")) {
                if (!readInclude(item, where, offset, included)) {
                    return false;
                }
                continue;
            }
            std::string itemError;
            std::optional<TouchScript::Step> step = readStep(item, itemError);
            if (!step) {
                error_ = where + itemError;
                return false;
            }
            // Moves an included item to the outer time line: a tap at 0.5 in a script included at
            // 2.0 is due at 2.5. The checks below use the moved time.
            step->time += offset;
            step->space = space;
            // A drag at 1.0 lasting 0.5 sets earliest_ to 1.5, so a following item at 1.4 is
            // refused and one at 1.5 passes. The tolerance forgives the rounding of such sums.
            if (step->time < earliest_ - kTimeEpsilon) {
                error_ = where + "time " + item["time"].dump() +
                         " is before the end of the item before it";
                return false;
            }
            // These kinds are accepted with the finger up or down and leave its state as it was,
            // so a back key may come in the middle of a touch.
            const bool anyFinger = step->kind == Kind::Back || step->kind == Kind::Text ||
                                   step->kind == Kind::Key || step->kind == Kind::CloseAd;
            const bool needsDown = step->kind == Kind::Move || step->kind == Kind::Up;
            // Move and up need the finger down; down, tap and drag need it up. A mismatch either
            // way is an error, and down_ tells which message fits.
            if (!anyFinger && needsDown != down_) {
                error_ = where + (down_ ? "the finger is already down" : "the finger is not down");
                return false;
            }
            // isTime has limited each number alone, but sums can still go over: an item at 700 in
            // a script included at 3000 would land at 3700.
            if (step->time + step->duration > TouchScript::kMaxSeconds) {
                error_ = where + "the script runs past " +
                         std::to_string(static_cast<int>(TouchScript::kMaxSeconds)) + " s";
                return false;
            }
            if (!anyFinger) {
                // A tap and a drag lift the finger themselves, so after them, as after an up, it
                // counts as up.
                down_ = step->kind == Kind::Down || step->kind == Kind::Move;
            }
            earliest_ = step->time + step->duration;
            script_.segments.back().steps.push_back(std::move(*step));
        }
        return true;
    }

private:
    // Loads the named script and reads its items into the current segment. One level of nesting is
    // the limit, which also keeps a script from including itself without end.
    bool readInclude(const nlohmann::json& item, const std::string& where, double offset,
                     bool included) {
        if (included) {
            error_ = where + "an included script cannot include another";
            return false;
        }
        for (const auto& [key, value] : item.items()) {
            if (key != "include" && key != "time") {
                error_ = where + "unknown key \"" + key + "\"";
                return false;
            }
        }
        const nlohmann::json& name = item["include"];
        if (!name.is_string() || name.get<std::string>().empty()) {
            error_ = where + "\"include\" needs the content path of a script";
            return false;
        }
        // Without a "time" the included items count from 0 of the current segment, not from the
        // end of the item before, so the order check may refuse them.
        double at = 0.0;
        if (item.contains("time")) {
            if (!isTime(item["time"])) {
                error_ = where + "\"time\" must be a number of seconds, 0 or more";
                return false;
            }
            at = item["time"].get<double>();
        }
        const std::string path = name.get<std::string>();
        std::optional<std::string> text = Resources::loadText(path);
        if (!text) {
            error_ = where + "no script \"" + path + "\" in the content";
            return false;
        }
        std::string jsonError;
        std::optional<nlohmann::json> document = Resources::parseJson(*text, jsonError);
        // The included document starts from the plane default and may choose its own space; the
        // outer script's choice isn't passed down. Any options it holds pass the header check but
        // aren't applied.
        TouchScript::Space space = TouchScript::Space::Plane;
        if (!document || !readHeader(*document, space, jsonError)) {
            error_ = where + path + ": " + jsonError;
            return false;
        }
        if (!read((*document)["touches"], path, space, offset + at, true)) {
            // The nested read has put its own file and item into error_, so this prefix makes the
            // message lead from the including item to the faulty one.
            error_ = where + error_;
            return false;
        }
        return true;
    }

    TouchScript& script_;
    std::string& error_;
    // Shared by outer and included items: a down before an include can be followed by moves inside
    // it.
    bool down_ = false;
    // The end of the last step read in this segment, before which the next one may not start.
    double earliest_ = 0.0;

public:
    // The document's "space" and a check that "touches" is a list.
    static bool readHeader(const nlohmann::json& document, TouchScript::Space& space,
                           std::string& error) {
        if (!document.is_object() || !document.contains("touches") ||
            !document["touches"].is_array()) {
            error = "expected an object with a \"touches\" list";
            return false;
        }
        // Leaves `space` as the caller set it when the key is absent. "options" is let through
        // unread here, and parse reads it separately for the main script.
        for (const auto& [key, value] : document.items()) {
            if (key == "space") {
                if (value == "plane") {
                    space = TouchScript::Space::Plane;
                } else if (value == "screen") {
                    space = TouchScript::Space::Screen;
                } else {
                    error = "\"space\" must be \"plane\" or \"screen\"";
                    return false;
                }
            } else if (key != "touches" && key != "options") {
                error = "unknown key \"" + key + "\"";
                return false;
            }
        }
        return true;
    }
};

// Fills `options` key by key, so a failure can leave some already set; parse then returns no
// script at all.
bool readOptions(const nlohmann::json& value, TouchScript::Options& options, std::string& error) {
    if (!value.is_object()) {
        error = "\"options\" must be an object";
        return false;
    }
    for (const auto& [key, v] : value.items()) {
        if (key == "scene" || key == "hand") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                error = "options: \"" + key + "\" must be a name";
                return false;
            }
            if (key == "hand" && !HandTypeFromName(v.get<std::string>())) {
                error = "options: \"hand\" must be ICE, DRAW, HIDE, FIRE or ZOOMIN";
                return false;
            }
            (key == "scene" ? options.scene : options.hand) = v.get<std::string>();
        } else if (key == "seed") {
            // Read as 64 bits before the range test, so that 4294967296 is refused instead of
            // wrapping to 0 in the narrowing cast.
            if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xffffffffu) {
                error = "options: \"seed\" must be a whole number from 0 to 4294967295";
                return false;
            }
            options.seed = static_cast<std::uint32_t>(v.get<std::uint64_t>());
        } else if (key == "prefs") {
            if (!v.is_object()) {
                error = "options: \"prefs\" must be an object of keys and values";
                return false;
            }
            for (const auto& [name, pref] : v.items()) {
                // Kept as written; the key's own check (DebugPrefs) says what it may hold.
                if (pref.is_number_unsigned()) {
                    options.prefs.emplace_back(name, std::to_string(pref.get<std::uint64_t>()));
                } else if (pref.is_number_integer()) {
                    options.prefs.emplace_back(name, std::to_string(pref.get<std::int64_t>()));
                } else if (pref.is_number_float()) {
                    // dump keeps the short form: 0.5 stays "0.5", where std::to_string would give
                    // "0.500000".
                    options.prefs.emplace_back(name, pref.dump());
                } else if (pref.is_string()) {
                    options.prefs.emplace_back(name, pref.get<std::string>());
                } else {
                    error = "options: prefs: \"" + name + "\" must be a number or a text";
                    return false;
                }
            }
        } else if (key == "clock") {
            // The start time may have a fraction, but the offset must be a whole number of
            // seconds, at most one day (86400) either way.
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() ||
                !std::isfinite(v[0].get<double>()) || !v[1].is_number_integer() ||
                std::abs(v[1].get<std::int64_t>()) > 86400) {
                error = "options: \"clock\" must be [UTC seconds, offset seconds]";
                return false;
            }
            options.clock = std::make_pair(v[0].get<double>(), v[1].get<std::int64_t>());
        } else if (key == "screen") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
                !v[1].is_number_integer() || v[0].get<int>() < 1 || v[1].get<int>() < 1 ||
                v[0].get<int>() > 16384 || v[1].get<int>() > 16384) {
                error = "options: \"screen\" must be [width, height] in pixels";
                return false;
            }
            options.screen = std::make_pair(v[0].get<int>(), v[1].get<int>());
        } else if (key == "remote") {
            if (!v.is_object()) {
                error = "options: \"remote\" must be the remote settings document";
                return false;
            }
            // Stored as JSON text; nothing inside the object is checked here.
            options.remote = v.dump();
        } else {
            error = "options: unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// Serves both directions, name to key and key to name. A key added here is accepted in scripts at
// once, but the error text in readStep lists the names by hand.
const std::pair<Input::EditKey, const char*> kEditKeys[] = {
    {Input::EditKey::Backspace, "Backspace"}, {Input::EditKey::Delete, "Delete"},
    {Input::EditKey::Left, "Left"},           {Input::EditKey::Right, "Right"},
    {Input::EditKey::Home, "Home"},           {Input::EditKey::End, "End"},
    {Input::EditKey::Enter, "Enter"},
};

// The point a fraction u of the way along the polyline, measured by length.
glm::vec2 along(const std::vector<glm::vec2>& points, double u) {
    // Needs at least one point. For (0, 0), (3, 0), (3, 4) and u = 0.5 the total is 7 and the
    // distance to cover 3.5: the first stretch uses up 3, and the remaining 0.5 of 4 gives (3,
    // 0.5).
    double total = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += glm::distance(points[i - 1], points[i]);
    }
    // The end is returned as given, free of rounding. A total of 0 means that all the points
    // coincide, so there is no length to measure along.
    if (u >= 1.0 || total <= 0.0) {
        return points.back();
    }
    double left = u * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        double segment = glm::distance(points[i - 1], points[i]);
        // A stretch of zero length, from a repeated point, is skipped, as it would lead to a
        // division by zero.
        if (left <= segment && segment > 0.0) {
            return glm::mix(points[i - 1], points[i], static_cast<float>(left / segment));
        }
        left -= segment;
    }
    // Reached when rounding leaves a tiny rest after the last stretch.
    return points.back();
}

}  // namespace

// Case counts: "backspace" finds nothing.
std::optional<Input::EditKey> TouchScript::editKeyNamed(const std::string& name) {
    for (const auto& [key, keyName] : kEditKeys) {
        if (name == keyName) {
            return key;
        }
    }
    return std::nullopt;
}

const char* TouchScript::editKeyName(Input::EditKey key) {
    for (const auto& [k, keyName] : kEditKeys) {
        if (k == key) {
            return keyName;
        }
    }
    // A key outside the table gets a usable name rather than a null pointer.
    return "Enter";
}

// The line may hold more fields than the await lists; those are ignored. With no fields beyond
// "event", any line of that event matches. The line must be a JSON object, as value throws on
// other types.
bool TouchScript::Await::matches(const nlohmann::ordered_json& line) const {
    if (line.value("event", std::string()) != event) {
        return false;
    }
    for (const auto& [key, value] : fields.items()) {
        auto found = line.find(key);
        // Converted from ordered_json to plain json before comparing, so the order of keys inside
        // a nested object makes no difference.
        if (found == line.end() || nlohmann::json(*found) != value) {
            return false;
        }
    }
    return true;
}

std::string TouchScript::Await::describe() const {
    // Works on a copy, since "event" is stored apart from the other fields and has to be put back
    // for the message.
    nlohmann::json all = fields;
    all["event"] = event;
    return all.dump();
}

// A file that opens but is empty goes on to parse as empty text, which then decides the outcome.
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
    // readHeader and readOptions report without a file name, so their messages are collected here
    // and prefixed below. ItemReader adds its own prefixes and writes straight to `error`.
    std::string jsonError;
    TouchScript script;
    if (!ItemReader::readHeader(*document, script.space, jsonError)) {
        error = file + ": " + jsonError;
        return std::nullopt;
    }
    if (document->contains("options") &&
        !readOptions((*document)["options"], script.options, jsonError)) {
        error = file + ": " + jsonError;
        return std::nullopt;
    }
    // The opening segment has no await. It must exist before the reader runs, and it stays empty
    // if the script begins with an await.
    script.segments.push_back({});
    ItemReader reader(script, error);
    if (!reader.read((*document)["touches"], file, script.space, 0.0, false)) {
        return std::nullopt;
    }
    return script;
}

std::vector<TouchScript::Event> TouchScript::expand(const Segment& segment, double frameSeconds,
                                                    std::uint64_t base) {
    auto frameOf = [frameSeconds, base](double time) {
        // Rounds up to the frame in which the time falls. With frames of 0.1 s, 0.25 s gives 2.5
        // and so frame 3 after the base. The epsilon keeps 30.0000001 in frame 30 instead of 31,
        // and the floor of 1 puts time 0 in the first frame.
        double frames = std::ceil(time / frameSeconds - kTimeEpsilon);
        return base + static_cast<std::uint64_t>(std::max(1.0, frames));
    };
    using PointerKind = Input::PointerEvent::Kind;
    std::vector<Event> events;
    // Frames must never decrease, because the player stops at the first event not yet due. A tap
    // whose down is in frame 30 releases in 31, so a key item with the same time moves to 31 as
    // well.
    for (const Step& step : segment.steps) {
        // A tap's release takes a frame of its own, which the next item may not overtake.
        const std::uint64_t frame =
            std::max(frameOf(step.time), events.empty() ? base : events.back().frame);
        // Target and space travel with each pointer event, because the place on screen is worked
        // out only at delivery.
        auto add = [&](std::uint64_t f, PointerKind kind, glm::vec2 point) {
            Event event;
            event.frame = f;
            event.kind = kind;
            event.point = point;
            event.target = step.target;
            event.space = step.space;
            events.push_back(std::move(event));
        };
        auto addKey = [&](Event::Action action) {
            Event event;
            event.frame = frame;
            event.action = action;
            event.text = step.text;
            if (action == Event::Action::Key) {
                // Names read from a script were checked in readStep; the Enter default covers a
                // step built in another way.
                event.key = editKeyNamed(step.text).value_or(Input::EditKey::Enter);
            }
            events.push_back(std::move(event));
        };
        switch (step.kind) {
            case Kind::Down:
                add(frame, PointerKind::Down, step.points.front());
                break;
            case Kind::Move:
                add(frame, PointerKind::Move, step.points.front());
                break;
            // An up carries no position in the script, so it copies point, target and space from
            // the last pointer event, passing over any keys or text in between. A finger put down
            // by an included script is thus lifted in that script's space.
            case Kind::Up: {
                // Where the finger last was: the last pointer event of the segment.
                auto last = std::find_if(events.rbegin(), events.rend(), [](const Event& e) {
                    return e.action == Event::Action::Pointer;
                });
                Event up;
                up.frame = frame;
                up.kind = PointerKind::Up;
                if (last != events.rend()) {
                    up.point = last->point;
                    up.target = last->target;
                    up.space = last->space;
                } else {
                    up.space = step.space;
                }
                events.push_back(std::move(up));
                break;
            }
            case Kind::Back:
                addKey(Event::Action::Back);
                break;
            case Kind::Text:
                addKey(Event::Action::Text);
                break;
            case Kind::Key:
                addKey(Event::Action::Key);
                break;
            case Kind::CloseAd:
                addKey(Event::Action::CloseAd);
                break;
            case Kind::Tap: {
                // A tap on an object has no point; the zero stands in and goes unused, since the
                // target takes precedence at delivery.
                const glm::vec2 point = step.points.empty() ? glm::vec2(0.0f) : step.points.front();
                add(frame, PointerKind::Down, point);
                add(frame + 1, PointerKind::Up, point);
                break;
            }
            // With frames of 0.1 s and base 0, a drag at 1.0 lasting 0.5 gives a down in frame 10,
            // moves in 11 to 15 and the up in 15. Frame 11 ends at 1.1, a fifth of the way along.
            case Kind::Drag: {
                add(frame, PointerKind::Down, step.points.front());
                const std::uint64_t end = std::max(frame, frameOf(step.time + step.duration));
                // A drag too short to reach another frame still gets one move, to its last point,
                // between the down and the up. The loop below then doesn't run, so a duration of 0
                // is never divided by.
                if (end == frame) {
                    add(frame, PointerKind::Move, step.points.back());
                }
                for (std::uint64_t f = frame + 1; f <= end; ++f) {
                    double u =
                        (static_cast<double>(f - base) * frameSeconds - step.time) / step.duration;
                    // The last frame can end after the drag does, which takes u above 1: a drag
                    // from 1.0 to 1.25 has its last move at 1.3, where u is 1.2. The clamp holds
                    // it at the final point.
                    add(f, PointerKind::Move, along(step.points, std::clamp(u, 0.0, 1.0)));
                }
                add(end, PointerKind::Up, step.points.back());
                break;
            }
        }
    }
    return events;
}

}  // namespace glintmoor
