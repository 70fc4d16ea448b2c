#pragma once

#include <optional>
#include <string>
#include <variant>

namespace glintmoor {

class KeyValueStore;

// The saved-game keys that the debug options (--pref) and a script's prefs may write, checked
// against what the game keeps in each: a coin balance of "abc" or 1.5 would read back as no coins,
// and a level of -1 as a level that does not exist. Keys the game does not know are written as
// before: a whole number as a number, anything else as text.
class DebugPrefs {
public:
    using Value = std::variant<int, float, std::string>;

    // The value to store for KEY=VALUE; nullopt with `error` naming the key and what it holds.
    static std::optional<Value> check(const std::string& key, const std::string& text,
                                      std::string& error);
    static void write(KeyValueStore& store, const std::string& key, const Value& value);
};

}  // namespace glintmoor
