/*
 * Turns app events with JSON parameters into the text attributes of the event-analytics SDK and
 * sends them. The LogAppEvent overloads end in the one taking a value sum, which converts through
 * dictionary2Parameters and picks the SDK call with or without attributes. zhuce() sends a
 * separate one-time event, guarded by a level count and a flag in the key-value store.
 */
#include "game/services/analytics/AnalyticsImp.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/Util.h"
#include "sdk/EventAnalyticsSdk.h"

namespace glintmoor {
namespace {

// Strings are taken out directly because dump() would wrap them in quotes. Other values use their
// JSON form: 5 becomes "5", true becomes "true", and a nested object becomes its JSON text.
std::string textOf(const nlohmann::ordered_json& value) {
    if (value.is_null()) {
        return "";
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump();
}

}  // namespace

void AnalyticsImp::LogAppEvent(const std::string& name, float /*valueSum*/,
                               const Parameters& parameters) {
    std::optional<AnalyticsLog::Attributes> attributes = dictionary2Parameters(parameters);
    if (!attributes) {
        EventAnalyticsSdk::instance().onEvent(name);
    } else {
        EventAnalyticsSdk::instance().onEvent(name, *attributes);
    }
}

void AnalyticsImp::LogAppEvent(const std::string& name, const Parameters& parameters) {
    LogAppEvent(name, 0.0f, parameters);
}

void AnalyticsImp::LogAppEvent(const std::string& name, const std::string& key,
                               const nlohmann::ordered_json& value) {
    Parameters parameters = Parameters::object();
    parameters[key] = textOf(value);
    LogAppEvent(name, 0.0f, parameters);
}

std::optional<AnalyticsLog::Attributes> AnalyticsImp::dictionary2Parameters(
    const Parameters& parameters) {
    // Anything that is not an object, such as an array or a bare number, also counts as no
    // parameters.
    if (!parameters.is_object() || parameters.empty()) {
        return std::nullopt;
    }
    AnalyticsLog::Attributes attributes;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        attributes.emplace_back(it.key(), textOf(it.value()));
    }
    return attributes;
}

void AnalyticsImp::zhuce() {
    // Returning here leaves the flag unset, so a later call can still send the event once the
    // count is reached.
    if (PrefManager::getTotalLevelPassed() < RemoteConfig::Instance()->zhuce_level_count) {
        return;
    }
    KeyValueStore& store = KeyValueStore::shared();
    if (store.getInt(zhuceCompleteKey, 0) == 1) {
        return;
    }
    // Marked before sending: a crash while sending must not send it twice.
    store.setInt(zhuceCompleteKey, 1);
    // A fresh timestamp made for this event; it is not the id that MaxInitController stores.
    std::string userid = std::to_string(Util::GetCurrentTimeInMills());
    EventAnalyticsSdk::instance().onEvent("__register", {{"userid", userid}});
    Log::error("vrd zhuce sent, userid:" + userid);
}

void AnalyticsImp::awake() {
    Log::error("vrd versionName:" + Application::version());
}

}  // namespace glintmoor
