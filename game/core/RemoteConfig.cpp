/*
 * Turns a remote settings document into a typed record and keeps the one in use in the current
 * GameSession. Instance() fills that slot on demand through init(), which parses the cached text
 * or falls back to the defaults. parse() requires a JSON object, then walks the field table in
 * visitFields and reads the members by the type of their fields; one bad member rejects the whole
 * document. toJson() walks the same table to write. The order getters fill in a built-in order
 * when the record has none.
 */
#include "game/core/RemoteConfig.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/core/FileHelper.h"
#include "game/core/GameSession.h"
#include "game/core/PathHelper.h"

namespace glintmoor {
namespace {

using Json = nlohmann::json;

// Hands out the session's own pointer by reference, so assigning to the result replaces the record
// for the whole session.
std::shared_ptr<RemoteConfig>& current() {
    return GameSession::current().remoteConfig;
}

bool reject(const std::string& member, const std::string& reason) {
    Log::error("vrd RemoteConfig: rejected the document: member \"" + member + "\" " + reason);
    return false;
}

std::string describe(const Json& value) {
    return std::string(value.type_name());
}

bool readInt(const Json& value, const std::string& member, int& out) {
    if (value.is_number_integer()) {
        // number_unsigned is an integer too; both must land in the 32-bit range.
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            // The unsigned value is compared before any conversion to a signed type: 4294967295
            // cast to int first could come out as -1 and pass for a valid number.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return reject(member, "is " + value.dump() + ", beyond a 32-bit integer");
            }
            out = static_cast<int>(u);
            return true;
        }
        auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            return reject(member, "is " + value.dump() + ", beyond a 32-bit integer");
        }
        out = static_cast<int>(i);
        return true;
    }
    // A number held as a float is refused even when it is whole, such as 2.0.
    if (value.is_number_float()) {
        return reject(member, "is " + value.dump() + ", not an integer");
    }
    return reject(member, "is a " + describe(value) + ", not an integer");
}

bool readFloat(const Json& value, const std::string& member, float& out) {
    if (!value.is_number()) {
        return reject(member, "is a " + describe(value) + ", not a number");
    }
    double d = value.get<double>();
    // Converting a double beyond the float range is undefined, so the size is checked first: 1e39
    // is refused, the largest float being about 3.4e38. Integers are accepted here too.
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return reject(member, "is " + value.dump() + ", beyond a 32-bit float");
    }
    out = static_cast<float>(d);
    return true;
}

// An array member may be null in the document, as the record's own "none".
bool readIntArray(const Json& value, const std::string& member,
                  std::optional<std::vector<int>>& out) {
    // For levelOrder and bonusOrder a null ends up as the built-in order, because the getters
    // treat a missing list like an empty one.
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_array()) {
        return reject(member, "is a " + describe(value) + ", not an array of integers");
    }
    std::vector<int> items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        int item = 0;
        // The index goes into the reported name: for a levelOrder of [1, 7, 2.5] the log says that
        // member "levelOrder[2]" is 2.5, not an integer.
        if (!readInt(value[i], member + "[" + std::to_string(i) + "]", item)) {
            return false;
        }
        items.push_back(item);
    }
    out = std::move(items);
    return true;
}

bool readStringArray(const Json& value, const std::string& member,
                     std::optional<std::vector<std::string>>& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_array()) {
        return reject(member, "is a " + describe(value) + ", not an array of strings");
    }
    std::vector<std::string> items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string()) {
            return reject(member + "[" + std::to_string(i) + "]",
                          "is a " + describe(value[i]) + ", not a string");
        }
        items.push_back(value[i].get<std::string>());
    }
    out = std::move(items);
    return true;
}

// One table drives both reading and writing, so the two cannot drift apart.
template <class Config, class Visitor>
bool visitFields(Config& c, Visitor&& v) {
    // The chain stops at the first visitor call that returns false, so a document with several bad
    // members has just the first one logged. A new field has to be listed here, or it is neither
    // read nor written. Config is deduced as const when toJson() visits and as non-const when
    // parse() does.
    return v("is_interstitial_open", c.is_interstitial_open) &&
           v("is_rewardvideo_open", c.is_rewardvideo_open) &&
           v("interstitial_level_interval", c.interstitial_level_interval) &&
           v("interstitial_level_show", c.interstitial_level_show) &&
           v("interstitial_time_interval", c.interstitial_time_interval) &&
           v("is_banner_open", c.is_banner_open) && v("banner_show_level", c.banner_show_level) &&
           v("is_native_open", c.is_native_open) &&
           v("ads_show_event_count", c.ads_show_event_count) &&
           v("ads_show_event2_count", c.ads_show_event2_count) &&
           v("smallLevelCount", c.smallLevelCount) && v("zhuce_level_count", c.zhuce_level_count) &&
           v("source_dialog", c.source_dialog) && v("levelOrder", c.levelOrder) &&
           v("bonusOrder", c.bonusOrder) && v("fangjia", c.fangjia) &&
           v("shimingCity", c.shimingCity) && v("isForceShiming", c.isForceShiming);
}

// These overloads let the one generic visitor in parse() pick a reader from the field's C++ type;
// a field of a new type needs its own overload.
bool readField(const Json& value, const std::string& member, int& out) {
    return readInt(value, member, out);
}
bool readField(const Json& value, const std::string& member, float& out) {
    return readFloat(value, member, out);
}
bool readField(const Json& value, const std::string& member, std::optional<std::vector<int>>& out) {
    return readIntArray(value, member, out);
}
bool readField(const Json& value, const std::string& member,
               std::optional<std::vector<std::string>>& out) {
    return readStringArray(value, member, out);
}

template <class T>
void writeField(Json& document, const char* member, const T& value) {
    document[member] = value;
}
template <class T>
void writeField(Json& document, const char* member, const std::optional<T>& value) {
    if (value) {
        document[member] = *value;
    }
}

}  // namespace

// The caller shares ownership: a record it holds stays alive after setInstance() swaps in another,
// but it no longer shows the current settings.
std::shared_ptr<RemoteConfig> RemoteConfig::Instance() {
    if (!current()) {
        init();
    }
    return current();
}

void RemoteConfig::init() {
    std::optional<std::string> cached =
        FileHelper::readAllText(PathHelper::CACHE_REMOTE_CONFIG_FILE());
    if (cached) {
        if (std::optional<RemoteConfig> parsed = parse(*cached)) {
            current() = std::make_shared<RemoteConfig>(std::move(*parsed));
            return;
        }
        Log::error("vrd RemoteConfig: the cached document is damaged; starting from the defaults");
    }
    current() = std::make_shared<RemoteConfig>();
}

void RemoteConfig::resetInstance() {
    current().reset();
}

void RemoteConfig::setInstance(std::shared_ptr<RemoteConfig> config) {
    // A null would empty the slot, and the next Instance() would run init() instead of using the
    // caller's record.
    assert(config != nullptr && "the remote settings record is replaced, never removed");
    current() = std::move(config);
}

std::optional<RemoteConfig> RemoteConfig::parse(const std::string& text) {
    std::string error;
    std::optional<Json> parsed = JsonReader::parse(text, "", error);
    if (!parsed) {
        Log::error("vrd RemoteConfig: rejected the document: it is " + error);
        return std::nullopt;
    }
    const Json& document = *parsed;
    if (!document.is_object()) {
        Log::error("vrd RemoteConfig: rejected the document: it is a " + describe(document) +
                   ", not a JSON object");
        return std::nullopt;
    }
    // Reading fills a separate record that starts from the defaults. A rejected document drops it
    // half filled, and the record in use is not touched.
    RemoteConfig config;
    bool ok = visitFields(config, [&document](const char* member, auto& field) {
        auto it = document.find(member);
        // A missing member counts as success and leaves the default, so "{}" parses to a record of
        // defaults.
        return it == document.end() || readField(*it, member, field);
    });
    if (!ok) {
        return std::nullopt;
    }
    return config;
}

std::string RemoteConfig::toJson() const {
    Json document = Json::object();
    visitFields(*this, [&document](const char* member, const auto& field) {
        writeField(document, member, field);
        // The result is true for every field, so the && chain in visitFields runs to its end.
        return true;
    });
    return document.dump();
}

const std::vector<int>& RemoteConfig::getLevelOrder() {
    if (!levelOrder || levelOrder->empty()) {
        // This copies the built-in list into the record, so a later toJson() writes it out as
        // well. The returned reference points into this record: a caller that keeps it must also
        // keep the record alive and leave levelOrder alone.
        levelOrder = defaultLevelOrder();
    }
    return *levelOrder;
}

const std::vector<int>& RemoteConfig::getBonusOrder() {
    if (!bonusOrder || bonusOrder->empty()) {
        bonusOrder = defaultBonusOrder();
    }
    return *bonusOrder;
}

const std::vector<int>& RemoteConfig::defaultLevelOrder() {
    // The 44 entries are distinct and lie between 1 and 46; 25 and 30 are not among them, so the
    // list is not a full run of numbers.
    static const std::vector<int> order{1,  15, 7,  8,  12, 23, 36, 20, 28, 5,  37, 33, 2,  3,  21,
                                        26, 39, 42, 34, 31, 35, 10, 17, 18, 19, 41, 6,  4,  24, 40,
                                        22, 9,  29, 43, 45, 46, 44, 16, 38, 27, 13, 32, 11, 14};
    return order;
}

const std::vector<int>& RemoteConfig::defaultBonusOrder() {
    static const std::vector<int> order{1, 2, 3, 4, 5};
    return order;
}

}  // namespace glintmoor
