/*
 * Loads the hand catalogue from JSON and stops at the first fault. load() fetches the document and
 * parse() checks it entry by entry, using readMember() for the enum names. An error message grows
 * on the way up: readMember() names the key, parse() puts the entry's index in front, and load()
 * logs it with the file. Callers of load() get an empty catalogue on failure, not an error to
 * handle.
 */
#include "game/core/AllHandConfig.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace glintmoor {
namespace {

// E is deduced from the converter and the target together. `out` is written only on success; a
// missing key and a value that is not a string give the same message.
template <class E>
bool readMember(const nlohmann::json& entry, const char* key,
                std::optional<E> (*fromName)(std::string_view), E& out, std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) {
        error = std::string("\"") + key + "\" must be a member name";
        return false;
    }
    std::optional<E> value = fromName(it->get<std::string>());
    if (!value) {
        error = std::string("\"") + key + "\": \"" + it->get<std::string>() + "\" is no member";
        return false;
    }
    out = *value;
    return true;
}

}  // namespace

std::optional<AllHandConfig> AllHandConfig::parse(const nlohmann::json& document,
                                                  std::string& error) {
    // The order matters: the key is looked up only in an object, and the const operator[] of
    // nlohmann::json must not be given a key that is absent.
    if (!document.is_object() || !document.contains("handConfigs") ||
        !document["handConfigs"].is_array()) {
        error = "expected an object with the array \"handConfigs\"";
        return std::nullopt;
    }
    AllHandConfig catalogue;
    std::map<int, int> perLevel;
    const nlohmann::json& entries = document["handConfigs"];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json& entry = entries[i];
        const std::string where = "handConfigs[" + std::to_string(i) + "]: ";
        if (!entry.is_object()) {
            error = where + "expected an object";
            return std::nullopt;
        }
        HandConfig config;
        std::string fault;
        // The || stops at the first member that fails, so `fault` describes that one.
        if (!readMember(entry, "handType", &HandTypeFromName, config.handType, fault) ||
            !readMember(entry, "mainSource", &HandSourceFromName, config.mainSource, fault) ||
            !readMember(entry, "secondSource", &HandSourceFromName, config.secondSource, fault)) {
            error = where + fault;
            return std::nullopt;
        }
        // One material cannot fill two slots, so such a pair could never be composed.
        if (config.mainSource == config.secondSource) {
            error = where + "both materials are " + HandSourceName(config.mainSource);
            return std::nullopt;
        }
        auto level = entry.find("unlockLevel");
        // The range is checked as long long before the value is narrowed to int. A number written
        // as 3.0 is refused, since JSON parsing makes it a float.
        if (level == entry.end() || !level->is_number_integer() || level->get<long long>() < 0 ||
            level->get<long long>() > 1000000) {
            error = where + "\"unlockLevel\" must be a whole number from 0";
            return std::nullopt;
        }
        config.unlockLevel = level->get<int>();
        // A level's count starts at 0 and is raised before the test, so three hands at level 5
        // pass and the fourth fails with 4 > 3.
        if (++perLevel[config.unlockLevel] > maxEntriesPerUnlockLevel) {
            error = where + "more than " + std::to_string(maxEntriesPerUnlockLevel) +
                    " hands unlock at level " + std::to_string(config.unlockLevel);
            return std::nullopt;
        }
        catalogue.handConfigs.push_back(config);
    }
    return catalogue;
}

AllHandConfig AllHandConfig::load() {
    std::optional<nlohmann::json> document = Resources::loadJson(resourcePath);
    if (!document) {
        Log::error(std::string("vrd ") + resourcePath + ": no hand catalogue, nothing is offered");
        return {};
    }
    std::string error;
    std::optional<AllHandConfig> catalogue = parse(*document, error);
    if (!catalogue) {
        // If the path cannot be resolved, the log falls back to the resource path itself.
        const std::string file = Resources::resolve(resourcePath).value_or(resourcePath);
        Log::error("vrd " + file + ": " + error + "; nothing is offered");
        return {};
    }
    return *catalogue;
}

}  // namespace glintmoor
