#pragma once

// The rules of an option group, the option buttons of one container. The program selects one and
// the others of its group are cleared; clearing the selected one leaves none selected. By keyboard,
// the arrows move the focus among the visible options in reading order, round the group, without
// selecting; the group has one tab stop: the focused option, else the selected one, else the first.
// A group is a few members that a backend lists on its stack: nothing here allocates.

#include <cstddef>
#include <optional>
#include <vector>

namespace forms {

struct GroupMember {
  int top = 0;  // its place in the container, for the reading order
  int left = 0;
  bool visible = true; // visible and enabled: it can take the focus
  bool selected = false;
  bool focused = false;
};

// Whether a member is selected after the program sets one member of its group to `value`.
constexpr bool selectedAfterSet(bool selectedBefore, bool isTheOneSet, bool value) {
  return isTheOneSet ? value : selectedBefore && !value;
}

// The member that an arrow key moves the focus to from `from`, or none.
std::optional<std::size_t> arrowTarget(const GroupMember* members, std::size_t count, std::size_t from, bool forward);

// The member that Tab lands on, or none when no member is visible.
std::optional<std::size_t> groupTabStop(const GroupMember* members, std::size_t count);

inline std::optional<std::size_t> arrowTarget(const std::vector<GroupMember>& members, std::size_t from, bool forward) {
  return arrowTarget(members.data(), members.size(), from, forward);
}
inline std::optional<std::size_t> groupTabStop(const std::vector<GroupMember>& members) {
  return groupTabStop(members.data(), members.size());
}

} // namespace forms
