/*
 * Decides which type a saved-game key is stored as, and refuses text that does not fit the key.
 * check looks the key up in a fixed table and converts the text by the kind found there; a key
 * outside the table is judged by its text alone. The resulting variant carries the type, and write
 * picks the store's setter from it. Neither function keeps state, so checking the same pair twice
 * gives the same answer.
 */
#include "app/DebugPrefs.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/platform/KeyValueStore.h"

namespace glintmoor {
namespace {

// Whole ends up as an int, Fraction as a float and Text as a string in the value that check
// returns.
enum class PrefKind { Whole, Fraction, Text };

// min and max are read only for Whole keys; a Fraction has its limits from 0 to 1 in check itself.
struct PrefKeyKind {
    std::string_view name;  // a key, or a prefix ending in "_" followed by a hand type
    PrefKind kind;
    int min = 0;
    int max = std::numeric_limits<int>::max();
};

// The store takes an int, so this is the largest number a key can hold: 2147483647 passes and
// 2147483648 is refused.
constexpr int kPrefTop = std::numeric_limits<int>::max();

// What the game itself writes in each key (PrefManager and the services that keep a key).
constexpr PrefKeyKind kPrefKinds[] = {
    {"current_level", PrefKind::Whole, 0, kPrefTop},
    {"totalLevelPassed", PrefKind::Whole, 0, kPrefTop},
    {"smallLevel_", PrefKind::Whole, 0, kPrefTop},
    {"BonusLevel_", PrefKind::Whole, 0, kPrefTop},
    {"isHandDescShowed_", PrefKind::Whole, 0, 1},
    {"coin", PrefKind::Whole, 0, kPrefTop},
    {"sourceShowed", PrefKind::Text},
    {"current_brush", PrefKind::Text},
    {"unlockedBrushes", PrefKind::Text},
    {"unlockedProgressBrushes", PrefKind::Text},
    {"progressManIndex", PrefKind::Whole, 0, kPrefTop},
    {"progressManValue", PrefKind::Fraction},
    {"FreeGiftClaimTime", PrefKind::Whole, 0, kPrefTop},
    {"FreeGiftFirstClaimed", PrefKind::Whole, 0, 1},
    {"UserInstallTime", PrefKind::Whole, 0, kPrefTop},
    {"VibrateEnable", PrefKind::Whole, 0, 1},
    {"NotificationEnable", PrefKind::Whole, 0, 1},
    {"BgMusiceEnable", PrefKind::Whole, 0, 1},
    {"SoundEnable", PrefKind::Whole, 0, 1},
    {"Localization_lan", PrefKind::Text},
    {"rate_last_show_time", PrefKind::Whole, 0, kPrefTop},
    {"privaceShowed", PrefKind::Whole, 0, 1},
    {"cnauth", PrefKind::Whole, 0, 1},
    {"cnauth_birth", PrefKind::Text},
    {"zhuceComplete", PrefKind::Whole, 0, 1},
    {"adsShowEvent2", PrefKind::Whole, 0, kPrefTop},
    {"USER_ID", PrefKind::Text},
    {"help_guide_showed", PrefKind::Whole, 0, 1},
    {"version", PrefKind::Text},
};

// A name ending in "_" matches longer keys that start with it, and other names must match exactly.
// So "smallLevel_ICE" is found, while a bare "smallLevel_" counts as unknown. What follows the
// prefix is not compared with the hand types. The pointer leads into the constant table and stays
// valid.
const PrefKeyKind* prefKindOf(std::string_view key) {
    for (const PrefKeyKind& k : kPrefKinds) {
        const bool prefix = k.name.back() == '_';
        if (prefix ? key.size() > k.name.size() && key.starts_with(k.name) : key == k.name) {
            return &k;
        }
    }
    return nullptr;
}

// Reads into 64 bits so that a number too large for an int still arrives as a number, and the
// caller can compare it with its own limits.
std::optional<std::int64_t> prefWholeNumber(const std::string& text) {
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    auto [last, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc() || last != end) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<DebugPrefs::Value> DebugPrefs::check(const std::string& key, const std::string& text,
                                                   std::string& error) {
    const PrefKeyKind* kind = prefKindOf(key);
    if (kind == nullptr) {
        std::optional<std::int64_t> number = prefWholeNumber(text);
        // For an unknown key, "12" becomes the int 12, but 3000000000 does not fit an int and is
        // kept as text, as "abc" is.
        if (number && std::in_range<int>(*number)) {
            return Value(static_cast<int>(*number));
        }
        return Value(text);
    }
    switch (kind->kind) {
        case PrefKind::Text:
            return Value(text);
        case PrefKind::Fraction: {
            // strtof, not from_chars: the browser build's C++ library has no floating from_chars.
            // The program never changes the C locale, so the decimal point is always ".".
            char* last = nullptr;
            // strtof sets errno on a range error but does not clear it on success, so a value left
            // from an earlier call would refuse good text.
            errno = 0;
            const float number = std::strtof(text.c_str(), &last);
            // strtof skips leading spaces by itself, hence the separate test for one. "0.5x" fails
            // because last stops at the "x". The negated comparison also catches NaN, for which
            // both number < 0 and number > 1 would be false.
            if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || errno != 0 ||
                last != text.c_str() + text.size() || !(number >= 0.0f) || number > 1.0f) {
                error = key + "=" + text + ": " + key + " holds a fraction from 0 to 1";
                return std::nullopt;
            }
            return Value(number);
        }
        case PrefKind::Whole: {
            std::optional<std::int64_t> number = prefWholeNumber(text);
            if (!number || *number < kind->min || *number > kind->max) {
                error = key + "=" + text + ": " + key + " holds a whole number from " +
                        std::to_string(kind->min) + " to " + std::to_string(kind->max);
                return std::nullopt;
            }
            // The cast loses nothing, since min and max are ints and the number lies between them.
            return Value(static_cast<int>(*number));
        }
    }
    // Each case above returns, so this is reached only if kind holds none of the three named
    // values.
    return std::nullopt;
}

// The type held by the variant chooses the setter, so a value should come from check for the same
// key. With int and float ruled out, the string is the only alternative left for std::get.
void DebugPrefs::write(KeyValueStore& store, const std::string& key, const Value& value) {
    if (const int* number = std::get_if<int>(&value)) {
        store.setInt(key, *number);
    } else if (const float* fraction = std::get_if<float>(&value)) {
        store.setFloat(key, *fraction);
    } else {
        store.setString(key, std::get<std::string>(value));
    }
}

}  // namespace glintmoor
