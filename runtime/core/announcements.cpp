#include "runtime/core/announcements.h"

#include "runtime/core/spoken_text.h"

namespace forms {

void Announcements::before(const Running& running) {
  if (depth_++ > 0) return;
  ran_.clear();
  for (const AccessibleRow& row : layout_.accessible)
    if (row.role == AccessibleRole::Timed) ran_.push_back(running(row.timer));
}

std::vector<std::string> Announcements::after(const Running& running, const TextOf& text) {
  std::vector<std::string> said;
  if (depth_ == 0 || --depth_ > 0) return said;
  std::size_t n = 0;
  for (const AccessibleRow& row : layout_.accessible) {
    if (row.role != AccessibleRole::Timed) continue;
    const bool ran = ran_.at(n++), runs = running(row.timer);
    if (!ran && runs && !row.started.empty()) said.emplace_back(row.started);
    if (ran && !runs) said.push_back(spokenReadout(row.name, text(row.control)));
  }
  return said;
}

} // namespace forms
