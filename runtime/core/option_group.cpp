#include "option_group.h"

#include <algorithm>
#include <utility>

namespace forms {
namespace {

// The visible members, top to bottom and left to right.
std::vector<std::size_t> readingOrder(const std::vector<GroupMember>& members) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].visible) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::make_pair(members[a].top, members[a].left) < std::make_pair(members[b].top, members[b].left);
  });
  return order;
}

} // namespace

std::vector<bool> selectionAfterSet(std::vector<bool> selected, std::size_t member, bool value) {
  if (member >= selected.size()) return selected;
  if (value) std::fill(selected.begin(), selected.end(), false);
  selected[member] = value;
  return selected;
}

std::optional<std::size_t> arrowTarget(const std::vector<GroupMember>& members, std::size_t from, bool forward) {
  const std::vector<std::size_t> order = readingOrder(members);
  const auto here = std::find(order.begin(), order.end(), from);
  if (here == order.end() || order.size() < 2) return std::nullopt;
  const std::size_t count = order.size();
  const std::size_t position = static_cast<std::size_t>(here - order.begin());
  return order[(position + (forward ? 1 : count - 1)) % count];
}

std::optional<std::size_t> groupTabStop(const std::vector<GroupMember>& members) {
  const std::vector<std::size_t> order = readingOrder(members);
  if (order.empty()) return std::nullopt;
  for (const std::size_t i : order)
    if (members[i].focused) return i;
  for (const std::size_t i : order)
    if (members[i].selected) return i;
  return order.front();
}

} // namespace forms
