#include "runtime/core/option_group.h"

namespace forms {
namespace {

// Reading order: top to bottom, then left to right, then as listed.
bool before(const GroupMember* members, std::size_t a, std::size_t b) {
  if (members[a].top != members[b].top) return members[a].top < members[b].top;
  if (members[a].left != members[b].left) return members[a].left < members[b].left;
  return a < b;
}

// The first visible member in reading order after `after` (or the very first with none), or none.
std::optional<std::size_t> nextInReading(const GroupMember* members, std::size_t count, std::optional<std::size_t> after) {
  std::optional<std::size_t> next;
  for (std::size_t i = 0; i < count; ++i) {
    if (!members[i].visible || (after && !before(members, *after, i))) continue;
    if (!next || before(members, i, *next)) next = i;
  }
  return next;
}

// The last visible member in reading order before `ahead` (or the very last with none), or none.
std::optional<std::size_t> previousInReading(const GroupMember* members, std::size_t count,
                                             std::optional<std::size_t> ahead) {
  std::optional<std::size_t> previous;
  for (std::size_t i = 0; i < count; ++i) {
    if (!members[i].visible || (ahead && !before(members, i, *ahead))) continue;
    if (!previous || before(members, *previous, i)) previous = i;
  }
  return previous;
}

} // namespace

std::optional<std::size_t> arrowTarget(const GroupMember* members, std::size_t count, std::size_t from, bool forward) {
  if (from >= count || !members[from].visible) return std::nullopt;
  std::optional<std::size_t> target = forward ? nextInReading(members, count, from) : previousInReading(members, count, from);
  if (!target) target = forward ? nextInReading(members, count, std::nullopt) : previousInReading(members, count, std::nullopt);
  if (!target || *target == from) return std::nullopt; // alone in its group
  return target;
}

std::optional<std::size_t> groupTabStop(const GroupMember* members, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (members[i].visible && members[i].focused) return i;
  std::optional<std::size_t> selected;
  for (std::size_t i = 0; i < count; ++i)
    if (members[i].visible && members[i].selected && (!selected || before(members, i, *selected))) selected = i;
  return selected ? selected : nextInReading(members, count, std::nullopt);
}

} // namespace forms
