#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace glintmoor {

// The one way the game reads a JSON document it did not write itself this run: settings,
// scenes and templates, the level list entries, touch scripts, and whatever later documents come
// from disk or the network. It never throws and never builds a value deeper than the nesting
// limit (copying or printing a deeply nested value recurses and can overflow the stack); every
// error names the file and the line and column.
class JsonReader {
public:
    // Generous for content (a scene object is about four levels per generation of children),
    // small enough that every later copy, dump or recursive walk of the value is safe.
    static constexpr int kMaxDepth = 128;

    // Parses `text`; nullopt with `error` = "<file>: <what> at line L, column C" on any fault.
    // An empty `file` leaves the prefix out.
    static std::optional<nlohmann::json> parse(std::string_view text, const std::string& file,
                                               std::string& error, int maxDepth = kMaxDepth);
    // Reads and parses a file; a missing or unreadable file is an error like any other.
    static std::optional<nlohmann::json> readFile(const std::string& file, std::string& error,
                                                  int maxDepth = kMaxDepth);

    // A value as text for a message: never throws on invalid UTF-8, and cut to about `limit`
    // bytes so a message stays a line.
    static std::string describe(const nlohmann::json& value, std::size_t limit = 80);
};

}  // namespace glintmoor
