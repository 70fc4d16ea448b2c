/*
 * Turns live input into a script that TouchScript can parse back. captureInput reads Input's
 * queues and passes each action to add, which stamps it with the time since base_; onLine appends
 * awaits and moves base_; flush serializes what has gathered in script_. captureInput has to run
 * before the engine takes the input and afterFrame once the frame is over, because the second
 * notes what is still queued so that the first can tell new typing from old. fingerDown_ links
 * captureInput and onLine and keeps the script to one finger.
 */
#include "app/PlayRecorder.h"

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace glintmoor {

// An option that was not given leaves no key behind, so a replay can tell it from one set to an
// empty or zero value.
PlayRecorder::PlayRecorder(std::string file, TouchScript::Options options, float frameSeconds)
    : file_(std::move(file)), frameSeconds_(frameSeconds) {
    nlohmann::ordered_json recorded = nlohmann::ordered_json::object();
    if (options.scene) {
        recorded["scene"] = *options.scene;
    }
    if (options.hand) {
        recorded["hand"] = *options.hand;
    }
    if (options.seed) {
        recorded["seed"] = *options.seed;
    }
    if (!options.prefs.empty()) {
        nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
        for (const auto& [key, value] : options.prefs) {
            prefs[key] = value;
        }
        recorded["prefs"] = std::move(prefs);
    }
    if (options.clock) {
        recorded["clock"] = {options.clock->first, options.clock->second};
    }
    if (options.screen) {
        recorded["screen"] = {options.screen->first, options.screen->second};
    }
    if (options.remote) {
        // Stored as a JSON object and not as quoted text, because readOptions accepts "remote"
        // only as an object. Exceptions are off for this parse.
        recorded["remote"] = nlohmann::ordered_json::parse(*options.remote, nullptr, false);
    }
    script_ = {{"space", "screen"},
               {"options", std::move(recorded)},
               {"touches", nlohmann::ordered_json::array()}};
}

// With base_ at 100 and frames of 1/60 s, frame 103 is written as 0.05 s, which
// TouchScript::expand rounds back to the third frame after its own base.
void PlayRecorder::add(std::uint64_t frame, nlohmann::ordered_json item) {
    // Whole frames of the run's own frame length, which the driver turns back into the same
    // frames.
    const double time =
        static_cast<double>(frame > base_ ? frame - base_ : 0) * static_cast<double>(frameSeconds_);
    nlohmann::ordered_json timed{{"time", time}};
    for (auto& [key, value] : item.items()) {
        timed[key] = std::move(value);
    }
    script_["touches"].push_back(std::move(timed));
}

void PlayRecorder::captureInput(std::uint64_t frame) {
    using Kind = Input::PointerEvent::Kind;
    if (Input::hasQueuedBackKey()) {
        add(frame, {{"back", true}});
    }
    for (const Input::PointerEvent& event : Input::queuedPointerEvents()) {
        const nlohmann::ordered_json point = {event.position.x, event.position.y};
        switch (event.kind) {
            case Kind::Down:
                // A second press while the finger is down is dropped: the script reader refuses a
                // "down" before the "up" of the last one.
                if (!fingerDown_) {
                    add(frame, {{"down", point}});
                    fingerDown_ = true;
                }
                break;
            case Kind::Move:
                if (fingerDown_) {
                    add(frame, {{"move", point}});
                }
                break;
            case Kind::Up:
                if (fingerDown_) {
                    // The driver lifts the finger where it last was; a release elsewhere moves
                    // there first.
                    if (event.position != lastPoint_) {
                        add(frame, {{"move", point}});
                    }
                    add(frame, {{"up", true}});
                    fingerDown_ = false;
                }
                break;
        }
        lastPoint_ = event.position;
    }
    const std::string& text = Input::queuedText();
    // With "ab" left over and "abc" queued now, only "c" is new. If the queue no longer starts
    // with the leftover, a field took it and the whole text is new.
    const std::string typed = text.starts_with(textLeft_) ? text.substr(textLeft_.size()) : text;
    if (!typed.empty()) {
        add(frame, {{"text", typed}});
    }
    const std::vector<Input::EditKey>& keys = Input::queuedEditKeys();
    // With two keys left over and three queued, only the third is written. Fewer keys than were
    // left means the queue was emptied since, so the list is read from its start.
    for (std::size_t i = keys.size() >= keysLeft_ ? keysLeft_ : 0; i < keys.size(); ++i) {
        add(frame, {{"key", TouchScript::editKeyName(keys[i])}});
    }
}

void PlayRecorder::afterFrame() {
    textLeft_ = Input::queuedText();
    keysLeft_ = Input::queuedEditKeys().size();
}

void PlayRecorder::onLine(const nlohmann::ordered_json& line, std::uint64_t frame) {
    const std::string event = line.value("event", std::string());
    nlohmann::ordered_json await;
    if (event == "sceneLoaded") {
        await = {{"event", event}, {"scene", line.value("scene", std::string())}};
    } else if (event == "dialogShown") {
        await = {{"event", event},
                 {"type", line.value("type", std::string())},
                 {"option", line.value("option", std::string())}};
    } else {
        return;
    }
    // A script waits only with the finger up; a load under a held finger stays a plain moment.
    if (!fingerDown_) {
        script_["touches"].push_back({{"await", std::move(await)}});
        // TouchScript::expand counts a segment's times from the frame its await was met in, so
        // base_ may move only when an await is written.
        base_ = frame;
    }
    if (event == "sceneLoaded") {
        flush();
    }
}

// The inner block closes the stream before the rename, so the file that takes the final name is
// complete.
bool PlayRecorder::flush() {
    const std::string temporary = file_ + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // One item a line, so a recording reads (and diffs) like a hand-written script.
        auto dump = [](const nlohmann::ordered_json& value) {
            // Typed text may hold bytes that are not valid UTF-8; replacing them keeps dump from
            // throwing.
            return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        };
        out << "{\"space\": " << dump(script_["space"])
            << ",\n \"options\": " << dump(script_["options"]) << ",\n \"touches\": [";
        const nlohmann::ordered_json& touches = script_["touches"];
        for (std::size_t i = 0; i < touches.size(); ++i) {
            out << (i == 0 ? "\n  " : ",\n  ") << dump(touches[i]);
        }
        out << "\n]}\n";
        // Pushes the buffered bytes out first, so that a full disk shows in the stream's state
        // checked next.
        out.flush();
        if (!out) {
            Log::error("recording: cannot write " + temporary);
            return false;
        }
    }
    if (std::rename(temporary.c_str(), file_.c_str()) != 0) {
        Log::error("recording: cannot replace " + file_);
        return false;
    }
    return true;
}

}  // namespace glintmoor
