/*
 * Turns a JSON document into a read-only controller and answers lookups by name on the result.
 * load finds and parses the file, then hands the document to parse, whose reader takes clips,
 * states and transitions in that order, because states hold clip indices and transitions hold
 * state indices. The first failure records its message and travels up as false or null, so a
 * caller gets a complete controller or none. Animator indexes without checks of its own and relies
 * on what is enforced here: valid indices, sorted events and a minimum length for loops.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/data/Resources.h"

namespace glintmoor {
namespace {

using json = nlohmann::json;

// Loops shorter than this would fire their events thousands of times in one frame.
constexpr float kMinLoopLength = 1e-3f;

// A JSON pointer separates its parts with "/", so names holding "/" or "~" are escaped: "a/b~c"
// becomes "a~1b~0c". Going through the key one character at a time keeps an inserted "~" from
// being escaped again.
std::string escapePointer(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Reads a controller document, stopping at the first error, which it words with the file and
// the JSON pointer of the offending value.
class AnimatorControllerReader {
public:
    explicit AnimatorControllerReader(std::string file) : file_(std::move(file)) {}

    // Meaningful once read has returned null; it stays empty when reading succeeds.
    const std::string& error() const { return error_; }

    // Fills a fresh controller and returns it only when each part has been accepted, so a
    // half-read one never gets out.
    std::shared_ptr<const AnimatorController> read(const json& doc) {
        auto c = std::make_shared<AnimatorController>();
        if (!doc.is_object()) {
            fail("", "a controller must be a JSON object");
            return nullptr;
        }
        if (!onlyKeys(doc, "", {"defaultState", "states", "transitions", "clips"})) {
            return nullptr;
        }
        // Clips first: states refer to them by name.
        if (doc.contains("clips") && !readClips(doc["clips"], *c)) {
            return nullptr;
        }
        // Clips can be left out, since a state may do without one, but at least one state is
        // needed for defaultState to name.
        if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty()) {
            fail("/states", "a controller needs a \"states\" object with at least one state");
            return nullptr;
        }
        // The json type sorts object keys, so state indices follow the names and not the order in
        // the file. Being keys, the names are also unique.
        for (const auto& [name, value] : doc["states"].items()) {
            if (!readState(name, value, *c)) {
                return nullptr;
            }
        }
        if (!doc.contains("defaultState") || !doc["defaultState"].is_string()) {
            fail("/defaultState", "a controller needs a \"defaultState\" naming one of its states");
            return nullptr;
        }
        std::string defaultName = doc["defaultState"].get<std::string>();
        // All states are read by now, so the default can be any of them. It is stored as an index,
        // which Animator takes as its starting state.
        c->defaultState_ = c->findState(defaultName);
        if (c->defaultState_ < 0) {
            fail("/defaultState", "no state \"" + defaultName + "\"");
            return nullptr;
        }
        if (doc.contains("transitions")) {
            const json& list = doc["transitions"];
            if (!list.is_array()) {
                fail("/transitions", "expected an array of transitions");
                return nullptr;
            }
            // The array's order is kept because it decides which transition wins when several
            // match.
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!readTransition("/transitions/" + std::to_string(i), list[i], *c)) {
                    return nullptr;
                }
            }
        }
        return c;
    }

private:
    // Returns false in every case, so a check can record its message and leave in one statement.
    // An empty pointer means the whole document and is shown as "/".
    bool fail(const std::string& pointer, const std::string& message) {
        error_ = file_ + " " + (pointer.empty() ? "/" : pointer) + ": " + message;
        return false;
    }

    // Refusing unknown keys brings a misspelled optional key to light; otherwise "exittime" would
    // be ignored and the transition would act as if it had no exit time.
    bool onlyKeys(const json& object, const std::string& pointer,
                  std::initializer_list<const char*> allowed) {
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::none_of(allowed.begin(), allowed.end(),
                             [&](const char* a) { return key == a; })) {
                return fail(pointer + "/" + escapePointer(key), "unknown key \"" + key + "\"");
            }
        }
        return true;
    }

    // A missing key is a success and leaves out as it was, so defaults come from the struct being
    // filled; readBool and readName do the same. On failure out may already hold the refused
    // number, but the whole read is given up then.
    bool readNumber(const json& object, const std::string& pointer, const char* key, float& out,
                    float minimum) {
        if (!object.contains(key)) {
            return true;
        }
        const json& v = object[key];
        std::string at = pointer + "/" + key;
        if (!v.is_number()) {
            return fail(at, "expected a number");
        }
        out = v.get<float>();
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(out >= minimum)) {
            return fail(at, "must be at least " + json(minimum).dump());
        }
        return true;
    }

    bool readBool(const json& object, const std::string& pointer, const char* key, bool& out) {
        if (!object.contains(key)) {
            return true;
        }
        if (!object[key].is_boolean()) {
            return fail(pointer + "/" + key, "expected a boolean");
        }
        out = object[key].get<bool>();
        return true;
    }

    bool readName(const json& object, const std::string& pointer, const char* key,
                  std::string& out) {
        if (!object.contains(key)) {
            return true;
        }
        const json& v = object[key];
        // With empty strings refused, callers can take an empty result to mean that the key was
        // absent.
        if (!v.is_string() || v.get<std::string>().empty()) {
            return fail(pointer + "/" + key, "expected a non-empty string");
        }
        out = v.get<std::string>();
        return true;
    }

    bool readClips(const json& clips, AnimatorController& c) {
        if (!clips.is_object()) {
            return fail("/clips", "expected an object of clips by name");
        }
        for (const auto& [name, value] : clips.items()) {
            AnimationClip clip;
            // The plain name is kept for findClip; only the pointer used in messages is escaped.
            clip.name = name;
            if (!readClip("/clips/" + escapePointer(name), value, clip)) {
                return false;
            }
            c.clips_.push_back(std::move(clip));
        }
        return true;
    }

    // The order of the steps matters: the length can be derived or checked only when all curves
    // and events are in, and the loop check needs the final length.
    bool readClip(const std::string& at, const json& v, AnimationClip& clip) {
        if (!v.is_object()) {
            return fail(at, "a clip must be an object");
        }
        if (!onlyKeys(v, at, {"length", "loop", "curves", "events"})) {
            return false;
        }
        if (!readBool(v, at, "loop", clip.loop)) {
            return false;
        }
        if (v.contains("curves")) {
            const json& curves = v["curves"];
            if (!curves.is_array()) {
                return fail(at + "/curves", "expected an array of curves");
            }
            for (std::size_t i = 0; i < curves.size(); ++i) {
                AnimationClip::Curve curve;
                if (!readCurve(at + "/curves/" + std::to_string(i), curves[i], curve)) {
                    return false;
                }
                clip.curves.push_back(std::move(curve));
            }
        }
        if (v.contains("events")) {
            const json& events = v["events"];
            if (!events.is_array()) {
                return fail(at + "/events", "expected an array of events");
            }
            for (std::size_t i = 0; i < events.size(); ++i) {
                std::string eat = at + "/events/" + std::to_string(i);
                const json& e = events[i];
                if (!e.is_object()) {
                    return fail(eat, "an event must be an object");
                }
                if (!onlyKeys(e, eat, {"time", "function"})) {
                    return false;
                }
                AnimationClip::Event event;
                // Checked separately because readNumber and readName accept a missing key.
                if (!e.contains("time") || !e.contains("function")) {
                    return fail(eat, "an event needs a \"time\" and a \"function\"");
                }
                if (!readNumber(e, eat, "time", event.time, 0.0f) ||
                    !readName(e, eat, "function", event.function)) {
                    return false;
                }
                clip.events.push_back(std::move(event));
            }
        }
        // Without a given length the clip ends at its last key or event: keys up to 0.8 s and an
        // event at 1.2 s make it 1.2 s long. back() is valid and is the latest key, because
        // readCurve refuses empty lists and descending times.
        float last = 0.0f;
        for (const auto& curve : clip.curves) {
            last = std::max(last, curve.keys.back().time);
        }
        for (const auto& event : clip.events) {
            last = std::max(last, event.time);
        }
        clip.length = last;
        // A given length may reach past the last key or event but not cut them off. With a length
        // of 1, an event at 1.0 is accepted and one at 1.1 is refused.
        if (v.contains("length")) {
            if (!readNumber(v, at, "length", clip.length, 0.0f)) {
                return false;
            }
            for (std::size_t i = 0; i < clip.curves.size(); ++i) {
                if (clip.curves[i].keys.back().time > clip.length) {
                    return fail(at + "/curves/" + std::to_string(i) + "/keys",
                                "a key lies after the clip's length " + json(clip.length).dump());
                }
            }
            for (std::size_t i = 0; i < clip.events.size(); ++i) {
                if (clip.events[i].time > clip.length) {
                    return fail(
                        at + "/events/" + std::to_string(i) + "/time",
                        "the event lies after the clip's length " + json(clip.length).dump());
                }
            }
        }
        // Applies to a derived length as well as a given one. fireEvents divides by the length of
        // a looping clip, so 0 must not get through; a clip that does not loop may have length 0,
        // such as one with a single key at 0.
        if (clip.loop && clip.length < kMinLoopLength) {
            return fail(at + "/length", "a looping clip needs a length of at least " +
                                            json(kMinLoopLength).dump() + " s");
        }
        // fireEvents walks this list in order, so it must be sorted by time; the stable sort keeps
        // events at the same time in file order. Sorting comes after the checks above because
        // their messages point to events by their index in the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        return true;
    }

    bool readCurve(const std::string& at, const json& v, AnimationClip::Curve& curve) {
        if (!v.is_object()) {
            return fail(at, "a curve must be an object");
        }
        if (!onlyKeys(v, at, {"path", "property", "interpolation", "keys"})) {
            return false;
        }
        // An empty path stands for the animator's own object. Whether a child of that path exists
        // shows only at playback, since no object is known here.
        if (v.contains("path")) {
            if (!v["path"].is_string()) {
                return fail(at + "/path", "expected a child path string");
            }
            curve.path = v["path"].get<std::string>();
        }
        if (!v.contains("property") || !v["property"].is_string()) {
            return fail(at + "/property", "a curve needs a \"property\" name");
        }
        std::string property = v["property"].get<std::string>();
        // Looked up before the keys, because the property's type decides how their values are
        // read. Storing the binding spares playback a lookup by name.
        curve.property = AnimatableProperties::instance().find(property);
        if (curve.property == nullptr) {
            return fail(at + "/property", "no animatable property \"" + property + "\"");
        }
        if (v.contains("interpolation")) {
            const json& mode = v["interpolation"];
            // "linear" is accepted but changes nothing. A value that is not a string equals
            // neither word and gets the same error.
            if (mode == "step") {
                curve.step = true;
            } else if (mode != "linear") {
                return fail(at + "/interpolation", "expected \"linear\" or \"step\"");
            }
        }
        if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty()) {
            return fail(at + "/keys", "a curve needs at least one key");
        }
        const json& keys = v["keys"];
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string kat = at + "/keys/" + std::to_string(i);
            const json& k = keys[i];
            // Only the time is checked here, as the shape of the value depends on the property:
            // [0.5, 2] fits a Float and [0.5, [1, 2, 3]] a Vec3.
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                return fail(kat, "a key is [time, value]");
            }
            AnimationClip::Key key;
            key.time = k[0].get<float>();
            if (!(key.time >= 0.0f)) {
                return fail(kat + "/0", "a key's time must not be negative");
            }
            // Only a step back in time is refused; two keys may share a time.
            if (!curve.keys.empty() && key.time < curve.keys.back().time) {
                return fail(kat + "/0", "keys must be in ascending time");
            }
            std::string error;
            // readValue knows neither the place nor the property, so both are added to its message
            // here.
            if (!readValue(k[1], curve.property->type, key.value, error)) {
                return fail(kat + "/1", error + " for " + property);
            }
            curve.keys.push_back(std::move(key));
        }
        return true;
    }

    // Takes exactly the shape the type asks for and converts nothing between kinds: 1 is no Bool,
    // and a Vec3 needs three numbers. out is assigned only after the whole value has been read.
    static bool readValue(const json& v, AnimValueType type, AnimValue& out, std::string& error) {
        // Writes n floats in a row starting at dst. Callers pass the address of x, which works
        // because glm keeps a vector's components next to each other. A failure halfway leaves
        // only the caller's local vector partly filled.
        auto floats = [&](std::size_t n, float* dst) {
            if (!v.is_array() || v.size() != n) {
                error = "expected an array of " + std::to_string(n) + " numbers";
                return false;
            }
            for (std::size_t i = 0; i < n; ++i) {
                if (!v[i].is_number()) {
                    error = "expected an array of " + std::to_string(n) + " numbers";
                    return false;
                }
                dst[i] = v[i].get<float>();
            }
            return true;
        };
        switch (type) {
            case AnimValueType::Float:
                if (!v.is_number()) {
                    error = "expected a number";
                    return false;
                }
                out = v.get<float>();
                return true;
            case AnimValueType::Vec2: {
                glm::vec2 r;
                if (!floats(2, &r.x)) {
                    return false;
                }
                out = r;
                return true;
            }
            case AnimValueType::Vec3: {
                glm::vec3 r;
                if (!floats(3, &r.x)) {
                    return false;
                }
                out = r;
                return true;
            }
            case AnimValueType::Vec4: {
                glm::vec4 r;
                if (!floats(4, &r.x)) {
                    return false;
                }
                out = r;
                return true;
            }
            case AnimValueType::Bool:
                if (!v.is_boolean()) {
                    error = "expected a boolean";
                    return false;
                }
                out = v.get<bool>();
                return true;
        }
        return false;
    }

    bool readState(const std::string& name, const json& v, AnimatorController& c) {
        std::string at = "/states/" + escapePointer(name);
        // readTransition tests for this word before it looks up a state, so a state of that name
        // could never be the start of a transition.
        if (name == "any") {
            return fail(at, "\"any\" stands for every state in transitions; pick another name");
        }
        if (!v.is_object()) {
            return fail(at, "a state must be an object");
        }
        if (!onlyKeys(v, at, {"clip", "speed"})) {
            return false;
        }
        AnimatorController::State state;
        state.name = name;
        std::string clip;
        // The minimum of 0 lets a state stand still but not run backwards; fireEvents counts on a
        // step's end not lying before its start.
        if (!readName(v, at, "clip", clip) || !readNumber(v, at, "speed", state.speed, 0.0f)) {
            return false;
        }
        // Empty means that no clip was named. Such a state drives nothing and has length 0, but
        // can be entered and left like the others.
        if (!clip.empty()) {
            state.clip = c.findClip(clip);
            if (state.clip < 0) {
                return fail(at + "/clip", "no clip \"" + clip + "\"");
            }
        }
        c.states_.push_back(std::move(state));
        return true;
    }

    // Both ends are looked up among the states already stored, so this must run after all of them
    // have been read.
    bool readTransition(const std::string& at, const json& v, AnimatorController& c) {
        if (!v.is_object()) {
            return fail(at, "a transition must be an object");
        }
        if (!onlyKeys(v, at,
                      {"from", "to", "trigger", "exitTime", "duration", "canTransitionToSelf"})) {
            return false;
        }
        AnimatorController::Transition t;
        std::string from;
        std::string to;
        if (!readName(v, at, "from", from) || !readName(v, at, "to", to) ||
            !readName(v, at, "trigger", t.trigger) ||
            !readNumber(v, at, "duration", t.duration, 0.0f) ||
            !readBool(v, at, "canTransitionToSelf", t.canTransitionToSelf)) {
            return false;
        }
        if (from.empty() || to.empty()) {
            return fail(at, "a transition needs \"from\" (a state or \"any\") and \"to\"");
        }
        // For "any", from keeps its initial value below 0, which pickTransition takes as matching
        // whatever state is playing.
        if (from != "any") {
            t.from = c.findState(from);
            if (t.from < 0) {
                return fail(at + "/from", "no state \"" + from + "\"");
            }
        }
        t.to = c.findState(to);
        if (t.to < 0) {
            return fail(at + "/to", "no state \"" + to + "\"");
        }
        // Kept apart from "not given", because 0 is a real exit time that is reached at once.
        // Values above 1 wait for later loops: 2.5 leaves a looping clip halfway through its third
        // pass.
        if (v.contains("exitTime")) {
            float exit = 0.0f;
            if (!readNumber(v, at, "exitTime", exit, 0.0f)) {
                return false;
            }
            t.exitTime = exit;
        }
        // With neither condition the transition would match in every step and leave its state as
        // soon as it came to be tested.
        if (t.trigger.empty() && !t.exitTime) {
            return fail(at, "a transition needs a \"trigger\", an \"exitTime\" or both");
        }
        // With an exit time alone, it would pull the machine out of any other state that got that
        // far.
        if (t.from < 0 && t.trigger.empty()) {
            return fail(at, "a transition from \"any\" needs a \"trigger\"");
        }
        c.transitions_.push_back(std::move(t));
        return true;
    }

    std::string file_;
    std::string error_;
};

// Reads nothing from disk; file serves only to word the messages. error is written on failure
// alone, so callers should test the pointer and not the text.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const nlohmann::json& document,
                                                                    const std::string& file,
                                                                    std::string& error) {
    AnimatorControllerReader reader(file);
    auto controller = reader.read(document);
    if (!controller) {
        error = reader.error();
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& resourcePath,
                                                                   std::string& error) {
    // "anim/door" and "anim/door.json" name the same controller.
    std::string jsonPath = resourcePath.ends_with(".json") ? resourcePath : resourcePath + ".json";
    // Resolved before loading so that a missing file and an unreadable one get different messages,
    // and so that later errors can show the resolved path.
    auto file = Resources::resolve(jsonPath);
    if (!file) {
        error = "no controller file \"" + jsonPath + "\"";
        return nullptr;
    }
    auto text = Resources::loadText(jsonPath);
    if (!text) {
        error = *file + ": cannot be read";
        return nullptr;
    }
    std::string parseError;
    std::optional<json> document = Resources::parseJson(*text, parseError);
    if (!document) {
        // A syntax error is reported with the file and the parser's own text; errors found by
        // parse also carry a JSON pointer.
        error = *file + ": " + parseError;
        return nullptr;
    }
    return parse(*document, *file, error);
}

// Returns -1 when there is no such state. The list only grows during reading and is fixed
// afterwards, so an index once handed out stays right.
int AnimatorController::findState(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Like findState, with the index also serving Animator as the first index into its targets.
int AnimatorController::findClip(const std::string& name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Triggers are not declared anywhere in the document; they exist only as names used by
// transitions, so those are searched.
bool AnimatorController::hasTrigger(const std::string& name) const {
    return std::any_of(transitions_.begin(), transitions_.end(),
                       [&](const Transition& t) { return t.trigger == name; });
}

// The clip's length in seconds, without the state's speed: a 2 s clip in a state of speed 2 gives
// 2, though it plays in 1 s. It is 0 without a clip and can be 0 with one, so test it before
// dividing. The index must be valid.
float AnimatorController::stateLength(int state) const {
    int clip = states_[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? 0.0f : clips_[static_cast<std::size_t>(clip)].length;
}

}  // namespace glintmoor
