/*
 * Writes each message to standard error and the log file under one mutex, then passes it to the
 * listeners with the mutex released. All settings and listeners sit in a single state object
 * created on first use.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace glintmoor {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    std::size_t nextId = 1;
    std::vector<std::pair<std::size_t, Log::Listener>> listeners;
    // While set, messages still reach standard error and the file but not the listeners.
    bool inListener = false;
};

LogState& state() {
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
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.echo) {
            // A string_view need not end in a zero byte, so the length is passed as the precision.
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                         message.data());
        }
        if (s.file != nullptr) {
            std::fprintf(s.file, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                         message.data());
            // Flushed per line, so lines already written are not lost in the stdio buffer if the
            // process crashes.
            std::fflush(s.file);
        }
        // A listener that logs must not recurse into the listeners again.
        if (s.inListener) {
            return;
        }
        // Listeners are copied so they can be called without the lock: std::mutex is not
        // recursive, and a listener that logs or removes itself would otherwise deadlock. One
        // removed after this copy is still called for this message.
        for (auto& entry : s.listeners) {
            listeners.push_back(entry.second);
        }
        s.inListener = !listeners.empty();
    }
    for (auto& listener : listeners) {
        listener(level, message);
    }
    std::lock_guard lock(s.mutex);
    s.inListener = false;
}

void Log::setFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so if the new one cannot be opened there is no log file at
    // all.
    if (s.file != nullptr) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!path.empty()) {
        s.file = std::fopen(path.c_str(), "a");
        if (s.file == nullptr && s.echo) {
            // Printed directly, because error() would lock the mutex already held here.
            std::fprintf(stderr, "[error] cannot open log file %s\n", path.c_str());
        }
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
    // Ids are not reused, so removing with an old id cannot hit a later listener.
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
