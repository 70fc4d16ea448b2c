#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/core/EngineService.h"
#include "engine/core/ListenerList.h"

namespace glintmoor {

// Where the analytics stand-ins send what the real SDKs would send out: every call becomes one
// JSON line {"sdk", "kind", "name", "parameters"} appended to analytics.jsonl in the data
// directory, and is told to listeners (tests, the headless driver). Analytics never stops the
// game: a file that cannot be written is logged once and skipped from then on. The file stays
// open and is only appended to, and memory keeps the last kWindow entries, so a long session
// costs neither a growing heap nor a growing write; past kMaxFileBytes the file moves to
// "analytics.jsonl.1" and starts afresh (BoundedFile), so runs never grow it without bound. A
// name that leads out of the data directory through a symbolic link is never written.
class AnalyticsLog : public EngineService {
public:
    // String attributes in the order the caller gave them.
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    struct Entry {
        std::string sdk;
        std::string kind;
        std::string name;
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        std::uint64_t frame = 0;
    };
    using Listener = ListenerList<const Entry&>::Listener;

    static constexpr const char* kFileName = "analytics.jsonl";
    // Far more than a level sends (a dozen or so), far less than a session.
    static constexpr std::size_t kWindow = 512;
    static constexpr std::size_t kMaxFileBytes = 512 * 1024;

    // The running engine's log.
    static AnalyticsLog& instance();

    void append(std::string sdk, std::string kind, std::string name,
                nlohmann::ordered_json parameters = nlohmann::ordered_json::object());

    // The last kWindow entries this engine's SDKs sent, oldest first.
    const std::deque<Entry>& entries() const { return entries_; }
    std::size_t addListener(Listener listener);
    void removeListener(std::size_t id);

    // "" when there is no data directory, or the name leads out of it through a symbolic link.
    static std::string filePath();
    // The line written for `entry`, without its newline.
    static std::string toLine(const Entry& entry);
    // An attribute list as a JSON object, keys in order.
    static nlohmann::ordered_json toJson(const Attributes& attributes);

private:
    void write(const std::string& line);

    std::deque<Entry> entries_;
    BoundedFile file_;
    std::string filePath_;
    ListenerList<const Entry&> listeners_;
    bool writeFailed_ = false;
};

}  // namespace glintmoor
