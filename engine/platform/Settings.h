#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace glintmoor {

// The program's settings: hosts, keys, tokens, sizes and paths. Defaults live in
// content/settings.json; a settings.json in the data directory overrides them member by member,
// and an environment variable overrides both: key "remote.host" is read from
// GLINTMOOR_REMOTE_HOST. Secrets read here are never logged.
//
// A run's settings are kept with its engine: while an engine runs, instance() is that engine's
// copy of the program's settings, taken when the run first reads one, so what a run sets or
// reloads goes with its engine and the next engine starts from the program's again. Before an
// engine exists (the program's start) and between engines, instance() is the program's own.
class Settings {
public:
    static Settings& instance();
    // Reads the files again (the program's start, or a test, changed the data directory or the
    // environment).
    void reload();

    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    bool has(const std::string& key) const;

    // For tests and tools: set a value for this run only.
    void set(const std::string& key, const nlohmann::json& value);

    static std::string environmentName(const std::string& key);

private:
    struct OfEngine;
    Settings();
    Settings(const Settings& from);
    Settings& operator=(const Settings&) = delete;
    ~Settings();
    static Settings& program();
    static std::optional<std::string> fromEnvironment(const std::string& key);
    const nlohmann::json* fromFiles(const std::string& key) const;
    // Held apart so that the many readers of settings need not parse the JSON library.
    std::unique_ptr<nlohmann::json> values_;
};

}  // namespace glintmoor
