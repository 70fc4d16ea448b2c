#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"

namespace glintmoor {

// Where the analytics stand-ins send what the real SDKs would send out: every call becomes one
// JSON line {"sdk", "kind", "name", "parameters"} appended to analytics.jsonl in the data
// directory, and is told to listeners (tests, the headless driver). Analytics never stops the
// game: a file that cannot be written is logged once and skipped from then on.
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
    using Listener = std::function<void(const Entry&)>;

    static constexpr const char* kFileName = "analytics.jsonl";

    // The running engine's log.
    static AnalyticsLog& instance();

    void append(std::string sdk, std::string kind, std::string name,
                nlohmann::ordered_json parameters = nlohmann::ordered_json::object());

    // What this engine's SDKs sent, oldest first.
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t addListener(Listener listener);
    void removeListener(std::size_t id);

    static std::string filePath();
    // The line written for `entry`, without its newline.
    static std::string toLine(const Entry& entry);
    // An attribute list as a JSON object, keys in order.
    static nlohmann::ordered_json toJson(const Attributes& attributes);

private:
    void write(const std::string& line);

    std::vector<Entry> entries_;
    std::vector<std::pair<std::size_t, Listener>> listeners_;
    std::size_t nextListenerId_ = 1;
    bool writeFailed_ = false;
};

}  // namespace glintmoor
