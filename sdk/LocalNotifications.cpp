/*
 * Keeps the notification schedule as one JSON array on disk and holds none of it in memory.
 * Queries load the whole array; changes load it, edit the list and write the whole list back.
 * Whether an entry is pending or shown is not stored: it follows from comparing fireAtMs with the
 * local clock at the time of the call, so an entry passes from one to the other without a write.
 */
#include "sdk/LocalNotifications.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"

namespace glintmoor {
namespace {

using Json = nlohmann::json;
using Notification = LocalNotifications::Notification;

std::int64_t nowLocalMs() {
    return static_cast<std::int64_t>(Clock::nowLocalSeconds() * 1000.0);
}

// The keys must match those fromJson() reads: one renamed on this side only would come back as its
// default.
Json toJson(const Notification& n) {
    return Json{{"id", n.id},
                {"fireAtMs", n.fireAtMs},
                {"title", n.title},
                {"message", n.message},
                {"backgroundArgb", n.backgroundArgb},
                {"sound", n.sound},
                {"vibrate", n.vibrate},
                {"lights", n.lights},
                {"largeIcon", n.largeIcon},
                {"soundName", n.soundName},
                {"channel", n.channel}};
}

// A missing key takes the default given here, the same as the struct's own. A key that is present
// with the wrong type, such as "id": "7", makes value() throw, and load() then drops the whole
// schedule.
Notification fromJson(const Json& j) {
    Notification n;
    n.id = j.value("id", 0);
    n.fireAtMs = j.value("fireAtMs", std::int64_t{0});
    n.title = j.value("title", std::string());
    n.message = j.value("message", std::string());
    n.backgroundArgb = j.value("backgroundArgb", 0xFF000000u);
    n.sound = j.value("sound", true);
    n.vibrate = j.value("vibrate", true);
    n.lights = j.value("lights", true);
    n.largeIcon = j.value("largeIcon", std::string());
    n.soundName = j.value("soundName", std::string());
    n.channel = j.value("channel", std::string("default"));
    return n;
}

std::vector<Notification> load() {
    std::ifstream file(LocalNotifications::filePath());
    // A file that cannot be opened, as before the first save, reads as an empty schedule.
    if (!file) {
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    std::vector<Notification> all;
    try {
        auto document = Resources::parseJson(text.str(), error);
        if (!document || !document->is_array()) {
            Log::error("notifications: the schedule is damaged and is dropped" +
                       (error.empty() ? std::string() : ": " + error));
            return {};
        }
        for (const Json& item : *document) {
            // An element that is not an object is skipped alone; the others still load.
            if (item.is_object()) {
                all.push_back(fromJson(item));
            }
        }
    } catch (const nlohmann::json::exception& e) {
        Log::error(std::string("notifications: the schedule is damaged and is dropped: ") +
                   e.what());
        return {};
    }
    return all;
}

void save(const std::vector<Notification>& all) {
    Json document = Json::array();
    for (const Notification& n : all) {
        document.push_back(toJson(n));
    }
    const std::string path = LocalNotifications::filePath();
    const std::string temporary = path + ".tmp";
    {
        // The text goes to a second file first, so a write that fails here returns with the
        // earlier schedule still in place. The inner block closes the stream, and so flushes it,
        // before the rename.
        std::ofstream file(temporary, std::ios::trunc);
        file << document.dump(2) << '\n';
        if (!file) {
            Log::error("notifications: the schedule could not be written to " + temporary);
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::error("notifications: the schedule could not be moved to " + path);
    }
}

}  // namespace

std::string LocalNotifications::filePath() {
    return Paths::join(Paths::dataDir(), kFileName);
}

void LocalNotifications::schedule(Notification notification, std::int64_t delayMs) {
    std::vector<Notification> all = load();
    // With the clock at 1000000 and a delay of 60000 this gives 1060000. Entries are not matched
    // by id, so two with the same id both stay.
    notification.fireAtMs = nowLocalMs() + delayMs;
    all.push_back(std::move(notification));
    save(all);
}

void LocalNotifications::cancelAll() {
    const std::int64_t now = nowLocalMs();
    std::vector<Notification> kept;
    for (Notification& n : load()) {
        // An entry due exactly now counts as shown: at 5000, one with fireAtMs 5000 is kept and
        // one with 5001 is cancelled.
        if (n.fireAtMs <= now) {
            kept.push_back(std::move(n));
        }
    }
    save(kept);
}

void LocalNotifications::clearShown() {
    const std::int64_t now = nowLocalMs();
    std::vector<Notification> kept;
    for (Notification& n : load()) {
        // The exact opposite of the test in cancelAll(), so at a given time an entry falls to just
        // one of the two calls.
        if (n.fireAtMs > now) {
            kept.push_back(std::move(n));
        }
    }
    save(kept);
}

std::vector<Notification> LocalNotifications::pending() {
    const std::int64_t now = nowLocalMs();
    std::vector<Notification> result;
    for (Notification& n : load()) {
        if (n.fireAtMs > now) {
            result.push_back(std::move(n));
        }
    }
    return result;
}

std::vector<Notification> LocalNotifications::shown() {
    const std::int64_t now = nowLocalMs();
    std::vector<Notification> result;
    for (Notification& n : load()) {
        if (n.fireAtMs <= now) {
            result.push_back(std::move(n));
        }
    }
    return result;
}

}  // namespace glintmoor
