/*
 * Echoes log lines to standard error, then either holds them or passes them on to a bounded file
 * and the listeners. All state sits in one LogState behind one mutex, which a delivery lets go
 * while listeners run. Between holdUntilReady and releaseHeld, write queues lines; releaseHeld
 * then replays them through deliver, the path an unheld line takes directly.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/BoundedFile.h"

namespace glintmoor {
namespace {

struct LogState {
    std::mutex mutex;
    BoundedFile file;
    bool echo = true;
    bool holding = false;
    std::vector<std::pair<Log::Level, std::string>> held;
    std::size_t droppedWhileHeld = 0;
    std::size_t nextId = 1;
    std::vector<std::pair<std::size_t, Log::Listener>> listeners;
    // Set while deliver calls listeners with the mutex released; a line delivered meanwhile, from
    // whatever thread, goes to the file only.
    bool inListener = false;
};

LogState& state() {
    // Built on first use, so logging during another file's static initialisation finds it ready.
    static LogState s;
    return s;
}

const char* levelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "?";
}

std::string formatLine(Log::Level level, std::string_view message) {
    std::string line = "[";
    line += levelName(level);
    line += "] ";
    line += message;
    line += '\n';
    return line;
}

// The file and the listeners; the caller holds the mutex, which this releases around the
// listeners (they may log: those lines reach the file but not the listeners again).
void deliver(LogState& s, std::unique_lock<std::mutex>& lock, Log::Level level,
             std::string_view message) {
    s.file.append(formatLine(level, message));
    if (s.inListener) {
        return;
    }
    // Copied because the mutex is released before the calls: a listener may add or remove
    // listeners, and one removed during the walk can still be called this time.
    std::vector<Log::Listener> listeners;
    for (auto& entry : s.listeners) {
        listeners.push_back(entry.second);
    }
    if (listeners.empty()) {
        return;
    }
    s.inListener = true;
    lock.unlock();
    for (auto& listener : listeners) {
        listener(level, message);
    }
    lock.lock();
    s.inListener = false;
}

}  // namespace

void Log::info(std::string_view message) {
    write(Level::Info, message);
}
void Log::warning(std::string_view message) {
    write(Level::Warning, message);
}
void Log::error(std::string_view message) {
    write(Level::Error, message);
}

void Log::write(Level level, std::string_view message) {
    LogState& s = state();
    std::unique_lock lock(s.mutex);
    if (s.echo) {
        // The explicit length matters because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.holding) {
        if (s.held.size() < kMaxHeldLines) {
            s.held.emplace_back(level, std::string(message));
        } else {
            // Past the limit the newest lines are lost, not the oldest: of 1003 held lines the
            // first 1000 are kept and this reaches 3.
            ++s.droppedWhileHeld;
        }
        return;
    }
    deliver(s, lock, level, message);
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    std::string error;
    {
        std::lock_guard lock(s.mutex);
        s.file.close();
        if (path.empty() || s.file.open(path, kMaxFileBytes, error)) {
            return true;
        }
    }
    // Logged outside the guarded block, since write locks the same non-recursive mutex.
    Log::error("cannot open the log file: " + error);
    return false;
}

void Log::holdUntilReady() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.holding = true;
}

void Log::releaseHeld() {
    LogState& s = state();
    std::unique_lock lock(s.mutex);
    if (!s.holding) {
        return;
    }
    // Cleared before the replay: deliver releases the mutex around listeners, and a line written
    // then would otherwise go back into the held queue and stay there.
    s.holding = false;
    std::vector<std::pair<Level, std::string>> held = std::move(s.held);
    s.held.clear();
    for (const auto& [level, message] : held) {
        deliver(s, lock, level, message);
    }
    if (s.droppedWhileHeld > 0) {
        std::string note = std::to_string(s.droppedWhileHeld) +
                           " more log lines came before the log was ready and were dropped";
        s.droppedWhileHeld = 0;
        deliver(s, lock, Level::Warning, note);
    }
}

void Log::setEchoToStderr(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::size_t Log::addListener(Listener listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::size_t id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::removeListener(std::size_t id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace glintmoor
