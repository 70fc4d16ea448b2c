#include "app/PrefsDump.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "engine/platform/KeyValueStore.h"

namespace glintmoor {

std::string PrefsDump::line(const KeyValueStore& store) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& entry : store.entries()) {
        const std::string& key = entry.first;
        std::visit([&values, &key](const auto& v) { values[key] = v; }, entry.second);
    }
    nlohmann::ordered_json line{{"frame", 0}, {"event", "prefs"}, {"values", std::move(values)}};
    // Keys and texts were written by the game, but a stray invalid byte must not throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace glintmoor
