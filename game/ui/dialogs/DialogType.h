#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glintmoor {

// Names every dialog of the game; the value is also the index of the dialog's template in
// DialogController::baseDialogs. The gaps are values no dialog uses.
enum class DialogType : std::int32_t {
    UpgradeClient = 0,
    Win = 2,
    Fail = 3,
    DebugWindow = 4,
    setting = 6,
    newHand = 7,
    Brush = 8,
    notificationTip = 9,
    unlockMan = 11,
    unlockMan2 = 12,
    bonus = 13,
    chooseSkill = 14,
    newSource = 15,
};

// The member name exactly as declared ("Win", "unlockMan2"); a value that is no member (one
// that came in as a plain integer) is written as its decimal number.
std::string DialogTypeName(DialogType type);
std::optional<DialogType> DialogTypeFromName(std::string_view name);
// Every member with its name, in declaration order: the one name table, which content's
// EnumTable<DialogType> is filled from.
std::vector<std::pair<std::string, DialogType>> DialogTypeMembers();

}  // namespace glintmoor
