/*
 * Converts DialogType values to names and back by scanning one constant table, and hands out a
 * copy of that table with owned strings.
 */
#include "game/ui/dialogs/DialogType.h"

#include <array>
#include <utility>

namespace glintmoor {
namespace {

// The enumeration skips 1, 5 and 10, so 13 rows cover values up to 15 and a row's position is not
// its value. That is why the functions below search instead of indexing.
constexpr std::array<std::pair<DialogType, std::string_view>, 13> kDialogTypeNames{{
    {DialogType::UpgradeClient, "UpgradeClient"},
    {DialogType::Win, "Win"},
    {DialogType::Fail, "Fail"},
    {DialogType::DebugWindow, "DebugWindow"},
    {DialogType::setting, "setting"},
    {DialogType::newHand, "newHand"},
    {DialogType::Brush, "Brush"},
    {DialogType::notificationTip, "notificationTip"},
    {DialogType::unlockMan, "unlockMan"},
    {DialogType::unlockMan2, "unlockMan2"},
    {DialogType::bonus, "bonus"},
    {DialogType::chooseSkill, "chooseSkill"},
    {DialogType::newSource, "newSource"},
}};

}  // namespace

std::string DialogTypeName(DialogType type) {
    for (const auto& [value, name] : kDialogTypeNames) {
        if (value == type) {
            return std::string(name);
        }
    }
    // A value of 5 has no row and comes out as "5".
    return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<DialogType> DialogTypeFromName(std::string_view name) {
    for (const auto& [value, memberName] : kDialogTypeNames) {
        if (memberName == name) {
            return value;
        }
    }
    // Case counts: "Win" is found, "win" is not.
    return std::nullopt;
}

std::vector<std::pair<std::string, DialogType>> DialogTypeMembers() {
    std::vector<std::pair<std::string, DialogType>> members;
    for (const auto& [value, name] : kDialogTypeNames) {
        members.emplace_back(std::string(name), value);
    }
    return members;
}

}  // namespace glintmoor
