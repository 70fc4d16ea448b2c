/*
 * Merges the shipped settings.json and then the data directory's into one flat JSON object, and
 * answers typed lookups from it. A getter asks the environment first, then the merged object, then
 * gives the caller's fallback; a value of the wrong kind is logged and also yields the fallback,
 * except in getString, which turns it into text. instance() picks the object: the program's, or
 * the running engine's copy.
 */
#include "engine/platform/Settings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace glintmoor {
namespace {

// Settings files are flat objects of dotted keys; a broken file is logged and skipped whole.
void mergeFile(nlohmann::json& into, const std::string& path, bool required) {
    // The stream only probes whether the file opens, so a missing optional file passes silently
    // while one that fails to parse is logged.
    std::ifstream in(path);
    if (!in) {
        if (required) {
            Log::error("settings: cannot read " + path);
        }
        return;
    }
    in.close();
    std::string error;
    std::optional<nlohmann::json> doc = JsonReader::readFile(path, error);
    if (!doc) {
        Log::error("settings: " + error + "; ignoring the file");
        return;
    }
    if (!doc->is_object()) {
        Log::error("settings: " + path + " is not a JSON object; ignoring it");
        return;
    }
    // Values are replaced whole, not merged deeper: defaults a=1, b=2 and a later file with a=3
    // leave a=3, b=2.
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        into[it.key()] = it.value();
    }
}

}  // namespace

// The running engine's copy, gone with that engine.
struct Settings::OfEngine : EngineService {
    // Copied when the service is made, so later changes to the program's settings don't reach a
    // running engine.
    Settings settings{program()};
};

Settings& Settings::program() {
    static Settings settings;
    return settings;
}

Settings& Settings::instance() {
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr) {
        return program();
    }
    if (engine->stopping()) {
        // The engine's services are going: no new one is made now.
        OfEngine* own = engine->findService<OfEngine>();
        return own != nullptr ? own->settings : program();
    }
    return engine->service<OfEngine>().settings;
}

Settings::Settings() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    reload();
}

Settings::Settings(const Settings& from)
    : values_(std::make_unique<nlohmann::json>(*from.values_)) {}

// Defined here because unique_ptr needs the complete JSON type to delete it, and the header only
// declares that type.
Settings::~Settings() = default;

void Settings::reload() {
    // The shipped defaults are read again only when their file changed: tests and the settings
    // fuzz target reload for every override they try, and parsing the defaults each time made
    // that target ten times slower than the reader's own.
    struct Defaults {
        std::string path;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        nlohmann::json values;
    };
    static Defaults defaults;
    const std::string path = Paths::join(Paths::contentDir(), "settings.json");
    std::error_code timeError;
    std::error_code sizeError;
    // Time and size are taken before the parse: should the file change in between, the next reload
    // sees them differ and reads it again.
    const auto time = std::filesystem::last_write_time(path, timeError);
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    const bool known = !timeError && !sizeError;
    if (known && defaults.path == path && defaults.time == time && defaults.size == size) {
        *values_ = defaults.values;
    } else {
        *values_ = nlohmann::json::object();
        mergeFile(*values_, path, true);
        // Stored before the data directory's file is merged, so the cache holds shipped values
        // only. Without a known time and size it is emptied, and the next reload parses the file
        // again.
        defaults = known ? Defaults{path, time, size, *values_} : Defaults{};
    }
    mergeFile(*values_, Paths::join(Paths::dataDir(), "settings.json"), false);
}

// Different keys can share a variable: a.b and a_b both give GLINTMOOR_A_B.
std::string Settings::environmentName(const std::string& key) {
    std::string name = "GLINTMOOR_";
    for (char c : key) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    }
    return name;
}

std::optional<std::string> Settings::fromEnvironment(const std::string& key) {
    const char* value = std::getenv(environmentName(key).c_str());
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

// The pointer leads into values_, so it must not be kept across reload() or set().
const nlohmann::json* Settings::fromFiles(const std::string& key) const {
    auto it = values_->find(key);
    return it == values_->end() ? nullptr : &*it;
}

bool Settings::has(const std::string& key) const {
    return fromEnvironment(key).has_value() || fromFiles(key) != nullptr;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    if (auto env = fromEnvironment(key)) {
        return *env;
    }
    const nlohmann::json* v = fromFiles(key);
    if (v == nullptr) {
        return fallback;
    }
    // Other kinds come out as compact JSON, the number 8080 as the text 8080; the replace handler
    // keeps invalid UTF-8 from throwing.
    return v->is_string() ? v->get<std::string>()
                          : v->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int Settings::getInt(const std::string& key, int fallback) const {
    if (auto env = fromEnvironment(key)) {
        char* end = nullptr;
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
        // value.
        errno = 0;
        long long parsed = std::strtoll(env->c_str(), &end, 10);
        // Rejects empty text, trailing text as in 12px, and 3000000000, which fits long long but
        // not int. The fallback is then returned, not the file's value.
        if (end == env->c_str() || *end != '\0' || errno == ERANGE || !std::in_range<int>(parsed)) {
            Log::error("settings: " + environmentName(key) + " is not an integer; using default");
            return fallback;
        }
        return static_cast<int>(parsed);
    }
    const nlohmann::json* v = fromFiles(key);
    if (v == nullptr) {
        return fallback;
    }
    // Unsigned values are tested in their own type: read as int64, 18446744073709551615 would
    // become -1 and pass the range check.
    if (v->is_number_unsigned() && std::in_range<int>(v->get<std::uint64_t>())) {
        return static_cast<int>(v->get<std::uint64_t>());
    }
    if (v->is_number_integer() && !v->is_number_unsigned() &&
        std::in_range<int>(v->get<std::int64_t>())) {
        return static_cast<int>(v->get<std::int64_t>());
    }
    Log::error("settings: " + key + " is not an integer; using default");
    return fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
    if (auto env = fromEnvironment(key)) {
        char* end = nullptr;
        errno = 0;
        float parsed = std::strtof(env->c_str(), &end);
        // strtof accepts inf and nan, hence the finite check.
        if (end == env->c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(parsed)) {
            Log::error("settings: " + environmentName(key) + " is not a number; using default");
            return fallback;
        }
        return parsed;
    }
    const nlohmann::json* v = fromFiles(key);
    if (v == nullptr) {
        return fallback;
    }
    // Range-checked as a double: converting one that does not fit to a float is undefined.
    if (v->is_number() && std::isfinite(v->get<double>()) &&
        std::fabs(v->get<double>()) <= static_cast<double>(std::numeric_limits<float>::max())) {
        return static_cast<float>(v->get<double>());
    }
    Log::error("settings: " + key + " is not a number; using default");
    return fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    if (auto env = fromEnvironment(key)) {
        // Only these exact spellings count; TRUE or yes logs an error and gives the fallback.
        if (*env == "1" || *env == "true") {
            return true;
        }
        if (*env == "0" || *env == "false") {
            return false;
        }
        Log::error("settings: " + environmentName(key) + " is not a boolean; using default");
        return fallback;
    }
    const nlohmann::json* v = fromFiles(key);
    if (v == nullptr) {
        return fallback;
    }
    if (v->is_boolean()) {
        return v->get<bool>();
    }
    if (v->is_number()) {
        return v->get<double>() != 0.0;
    }
    Log::error("settings: " + key + " is not a boolean; using default");
    return fallback;
}

// Writes into the merged values, so an environment variable still wins and reload() discards it.
void Settings::set(const std::string& key, const nlohmann::json& value) {
    (*values_)[key] = value;
}

}  // namespace glintmoor
