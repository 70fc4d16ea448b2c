#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glintmoor {

// How a dialog being shown treats the dialog that is current at that moment.
enum class DialogShow : std::int32_t {
    // The new dialog is destroyed instead of shown.
    DONT_SHOW_IF_OTHERS_SHOWING = 0,
    // The new dialog takes the current one's sorting order; the current one closes.
    REPLACE_CURRENT = 1,
    // The current one is hidden and stays on the stack underneath.
    STACK = 2,
    // The controller's own: re-shows a dialog already on the stack.
    SHOW_PREVIOUS = 3,
    // The new dialog sorts 10 above the current one, which stays visible.
    OVER_CURRENT = 4,
};

// The member name as declared; a value outside the enumeration as its decimal number.
std::string DialogShowName(DialogShow option);
std::optional<DialogShow> DialogShowFromName(std::string_view name);
// Every member with its name, in declaration order: the one name table, which content's
// EnumTable<DialogShow> is filled from.
std::vector<std::pair<std::string, DialogShow>> DialogShowMembers();

}  // namespace glintmoor
