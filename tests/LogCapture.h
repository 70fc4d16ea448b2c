/*
 * Listens to the log from construction to destruction and keeps the lines that reach the chosen
 * level, for tests to search or print.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace glintmoor {

// Collects the log lines written while it lives (from `least` up: every line by default).
class LogCapture {
public:
    explicit LogCapture(Log::Level least = Log::Level::Info) {
        // The listener holds this object's address, hence the removal in the destructor and the
        // deleted copying.
        id_ = Log::addListener([this, least](Log::Level level, std::string_view line) {
            if (level >= least) {
                // Makes a string of its own, since the view need not outlast the call.
                lines.emplace_back(line);
            }
        });
    }
    ~LogCapture() { Log::removeListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Looks within single lines, so a text that spans two is not found.
    bool contains(std::string_view text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::string joined() const {
        std::string all;
        for (const std::string& line : lines) {
            all += line + "\n";
        }
        return all;
    }

    std::vector<std::string> lines;

private:
    std::size_t id_ = 0;
};

// The error lines only.
class ErrorCapture : public LogCapture {
public:
    ErrorCapture() : LogCapture(Log::Level::Error) {}
};

}  // namespace glintmoor
