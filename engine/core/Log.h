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

    // The log file is kept under this size; past it the file moves to "<file>.1" and starts
    // afresh (see BoundedFile), so the log costs at most twice this however many runs write it.
    static constexpr std::size_t kMaxFileBytes = 512 * 1024;
    // How many lines holdUntilReady keeps; later ones are counted, and the count is reported.
    static constexpr std::size_t kMaxHeldLines = 1000;

    // Opens (appending, never through a symbolic link at its name) the log file; an empty path
    // closes it. False, with the reason logged, when it cannot be opened.
    static bool setFile(const std::string& path);
    static void setEchoToStderr(bool echo);

    // Until releaseHeld, lines go to standard error (when echoed) and are held for the file and
    // the listeners, which a program sets up only after reading its settings: a line written
    // before they exist still reaches them, in order, once releaseHeld is called.
    static void holdUntilReady();
    static void releaseHeld();

    static std::size_t addListener(Listener listener);
    static void removeListener(std::size_t id);
};

}  // namespace glintmoor
