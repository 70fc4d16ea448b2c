#pragma once

namespace glintmoor {

// A once-a-day gate for a rating prompt.
class AppStoreRate {
public:
    static constexpr const char* lastShowTimeKey = "rate_last_show_time";

    static int getLastShowTime();
    static void setLastShowTime();
    // A full day (86400 s) or more since setLastShowTime.
    static bool isTimeValid();
    static void GoToCommnet();
};

}  // namespace glintmoor
