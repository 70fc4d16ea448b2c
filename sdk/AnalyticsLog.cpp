/*
 * Turns each analytics call into an entry that is written to the file, kept in the memory window
 * and then told to the listeners. append() is the one way in, and its order means a listener
 * already finds the new entry in entries(). A failure in write() switches off only the file; the
 * window and the listeners carry on.
 */
#include "sdk/AnalyticsLog.h"

#include <cassert>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace glintmoor {

AnalyticsLog& AnalyticsLog::instance() {
    return Engine::current().service<AnalyticsLog>();
}

void AnalyticsLog::append(std::string sdk, std::string kind, std::string name,
                          nlohmann::ordered_json parameters) {
    Entry entry{std::move(sdk), std::move(kind), std::move(name), std::move(parameters),
                Engine::current().frameCount()};
    // Parameters that are null, an array or a bare value become an empty object, so readers can
    // rely on finding an object.
    if (!entry.parameters.is_object()) {
        entry.parameters = nlohmann::ordered_json::object();
    }
    write(toLine(entry));
    entries_.push_back(entry);
    // One entry is added per call, so dropping one is enough: the 513th pushes out the first.
    if (entries_.size() > kWindow) {
        entries_.pop_front();
    }
    // The local copy is passed, not the one in the window, so it stays valid even if a listener
    // appends more and the window moves on.
    listeners_.notify(entry);
}

std::size_t AnalyticsLog::addListener(Listener listener) {
    return listeners_.add(std::move(listener));
}

void AnalyticsLog::removeListener(std::size_t id) {
    listeners_.remove(id);
}

std::string AnalyticsLog::filePath() {
    return Paths::inDataDir(kFileName).value_or("");
}

std::string AnalyticsLog::toLine(const Entry& entry) {
    nlohmann::ordered_json line{{"sdk", entry.sdk},
                                {"kind", entry.kind},
                                {"name", entry.name},
                                {"parameters", entry.parameters}};
    // Event names and attributes come from the game and the player's scene names; a stray
    // invalid UTF-8 byte must not throw out of an analytics call.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json AnalyticsLog::toJson(const Attributes& attributes) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : attributes) {
        // A repeated key keeps its first place but takes the last value: a=1, b=2, a=3 gives a=3,
        // b=2.
        object[key] = value;
    }
    return object;
}

void AnalyticsLog::write(const std::string& line) {
    if (writeFailed_) {
        return;
    }
    // Opened once per data directory; tests move the directory between engines.
    std::string path = filePath();
    std::string error;
    if (path.empty()) {
        error = "cannot write " + Paths::join(Paths::dataDir(), kFileName) +
                " (there is no data directory, or the name leads out of it through a symbolic "
                "link)";
    } else if (!file_.isOpen() || path != filePath_) {
        filePath_ = path;
        if (!file_.open(path, kMaxFileBytes, error)) {
            error = "cannot write " + error;
        }
    }
    if (error.empty() && !file_.append(line + '\n')) {
        error = "cannot write " + path;
    }
    if (!error.empty()) {
        // Stays set for the life of this object, so a later change of data directory does not
        // bring the file back.
        writeFailed_ = true;
        file_.close();
        Log::error("analytics: " + error + "; events are kept in memory only");
    }
}

}  // namespace glintmoor
