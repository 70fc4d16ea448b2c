#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "sdk/AnalyticsLog.h"

namespace glintmoor {

class ComponentRegistry;

// The game's front for app events: converts a parameter dictionary to the string attributes
// the event-analytics SDK takes, and sends the one-time registration event.
class AnalyticsImp : public Component {
public:
    // A dictionary from keys to values of any type, in insertion order; a default-made one is
    // the null dictionary.
    using Parameters = nlohmann::ordered_json;

    static constexpr const char* zhuceCompleteKey = "zhuceComplete";

    static void registerType(ComponentRegistry& registry);

    // `valueSum` is accepted for the callers' sake and not sent.
    static void LogAppEvent(const std::string& name, float valueSum, const Parameters& parameters);
    static void LogAppEvent(const std::string& name, const Parameters& parameters);
    static void LogAppEvent(const std::string& name, const std::string& key,
                            const nlohmann::ordered_json& value);

    // Null for a null or empty dictionary; otherwise the same keys in the same order, each value
    // as its text (a string as it is, a number in decimal, null as "").
    static std::optional<AnalyticsLog::Attributes> dictionary2Parameters(
        const Parameters& parameters);

    // The registration event, sent once per installation once enough scenes have been won.
    static void zhuce();

    void awake() override;
};

}  // namespace glintmoor
