/*
 * Turns one line of JSON into a level number and its hand types, checking each value before it is
 * used. The first problem ends the parse with nullopt and a reason. Reasons start with a verb
 * ("is", "has") because the caller puts its own subject in front, as LevelManager does with "the
 * entry ".
 */
#include "game/core/LevelData.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace glintmoor {
namespace {

using Json = nlohmann::json;

std::optional<int> asInt32(const Json& value) {
    // nlohmann's is_number_integer is also true for unsigned values, so they are taken first; read
    // as int64, a huge one could turn negative and pass for a small number.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(u);
        }
        return std::nullopt;
    }
    // A float is no integer here even when whole, so 12.0 is refused.
    if (value.is_number_integer()) {
        auto i = value.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Numbers are quoted as written in JSON, other values by type only: a text level reads "a string",
// 2.5 reads "2.5".
std::string shown(const Json& value) {
    return value.is_number() ? value.dump() : "a " + std::string(value.type_name());
}

}  // namespace

std::optional<LevelData> LevelData::parse(std::string_view line, std::string& reason) {
    std::string error;
    std::optional<Json> parsed = JsonReader::parse(line, "", error);
    if (!parsed) {
        reason = "is " + error;
        return std::nullopt;
    }
    const Json& entry = *parsed;
    if (!entry.is_object()) {
        reason = "is " + shown(entry) + ", not a JSON object";
        return std::nullopt;
    }
    LevelData data;
    auto level = entry.find("level");
    if (level == entry.end()) {
        reason = "has no \"level\"";
        return std::nullopt;
    }
    std::optional<int> number = asInt32(*level);
    if (!number) {
        reason = "has \"level\" " + shown(*level) + ", not a 32-bit integer";
        return std::nullopt;
    }
    data.level = *number;

    auto handTypes = entry.find("handTypes");
    if (handTypes == entry.end()) {
        reason = "has no \"handTypes\"";
        return std::nullopt;
    }
    if (!handTypes->is_array()) {
        reason = "has \"handTypes\" " + shown(*handTypes) + ", not an array of hand type numbers";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < handTypes->size(); ++i) {
        const Json& item = (*handTypes)[i];
        std::optional<int> value = asInt32(item);
        std::optional<HandType> type = value ? HandTypeFromInt(*value) : std::nullopt;
        if (!type) {
            reason = "has \"handTypes\"[" + std::to_string(i) + "] " + shown(item) +
                     ", not a hand type number (0 to 4)";
            return std::nullopt;
        }
        // Order and repeats are kept, so [0,0] puts the level twice into the ICE list. An empty
        // array is accepted too, and such a level joins no list.
        data.handTypes.push_back(*type);
    }
    return data;
}

}  // namespace glintmoor
