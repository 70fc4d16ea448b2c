#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace glintmoor {

// The process log: standard error, a file in the data directory, and listeners (the headless
// driver mirrors log lines into its output). Nothing written here ever reaches the player.
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Listener = std::function<void(Level, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(Level level, std::string_view message);

    // Opens (appending) the log file; an empty path closes it.
    static void setFile(const std::string& path);
    static void setEchoToStderr(bool echo);

    static std::size_t addListener(Listener listener);
    static void removeListener(std::size_t id);
};

}  // namespace glintmoor
