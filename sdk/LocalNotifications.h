#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glintmoor {

// Stand-in of the local-notification plug-in. The schedule lives in notifications.json in the
// data directory, so it outlasts the process the way the phone's alarm service does; a
// notification whose time has come counts as shown until it is cleared. Scheduling has no
// result: a schedule that cannot be written is logged and lost, as the real plug-in's failures
// are unseen.
class LocalNotifications {
public:
    struct Notification {
        int id = 0;
        // Local-clock milliseconds since 1970 at which it shows.
        std::int64_t fireAtMs = 0;
        std::string title;
        std::string message;
        std::uint32_t backgroundArgb = 0xFF000000u;
        bool sound = true;
        bool vibrate = true;
        bool lights = true;
        std::string largeIcon;
        std::string soundName;
        std::string channel = "default";
    };

    static constexpr const char* kFileName = "notifications.json";

    // Shows `notification` delayMs from now (its fireAtMs is set here).
    static void schedule(Notification notification, std::int64_t delayMs);
    // Cancels every notification that has not shown yet.
    static void cancelAll();
    // Removes every notification that has shown.
    static void clearShown();

    static std::vector<Notification> pending();
    static std::vector<Notification> shown();
    static std::string filePath();
};

}  // namespace glintmoor
