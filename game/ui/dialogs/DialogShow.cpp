/*
 * Converts DialogShow values to names and back by scanning one constant table, and hands out a
 * copy of that table with owned strings.
 */
#include "game/ui/dialogs/DialogShow.h"

#include <array>
#include <utility>

namespace glintmoor {
namespace {

// The row count is written out, so a new enumerator needs a row and a larger count; without a row
// it prints as a number and cannot be found by name.
constexpr std::array<std::pair<DialogShow, std::string_view>, 5> kNames{{
    {DialogShow::DONT_SHOW_IF_OTHERS_SHOWING, "DONT_SHOW_IF_OTHERS_SHOWING"},
    {DialogShow::REPLACE_CURRENT, "REPLACE_CURRENT"},
    {DialogShow::STACK, "STACK"},
    {DialogShow::SHOW_PREVIOUS, "SHOW_PREVIOUS"},
    {DialogShow::OVER_CURRENT, "OVER_CURRENT"},
}};

}  // namespace

std::string DialogShowName(DialogShow option) {
    for (const auto& [value, name] : kNames) {
        if (value == option) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<std::int32_t>(option));
}

std::optional<DialogShow> DialogShowFromName(std::string_view name) {
    for (const auto& [value, memberName] : kNames) {
        if (memberName == name) {
            return value;
        }
    }
    // The match is exact: the decimal text written for an unknown value is not accepted back.
    return std::nullopt;
}

std::vector<std::pair<std::string, DialogShow>> DialogShowMembers() {
    std::vector<std::pair<std::string, DialogShow>> members;
    for (const auto& [value, name] : kNames) {
        members.emplace_back(std::string(name), value);
    }
    return members;
}

}  // namespace glintmoor
