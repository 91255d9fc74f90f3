#pragma once

// What a screen reader is told without being asked, the same on every backend. Of a readout that
// a timer writes (AccessibleRole::Timed): its `started` text, once, when an event of the user's
// (a click, a key, a step of the bar) starts the timer, and its name and what it shows, once, when
// an event of the user's stops it; nothing on the timer's own ticks, which would say every tenth of
// a second. A backend asks before and after each event that the user caused, and says what the
// second answer holds.

#include "runtime/forms_runtime.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Announcements {
 public:
  using Running = std::function<bool(std::string_view timer)>;
  using TextOf = std::function<std::string(std::string_view control)>;

  explicit Announcements(const FormLayout& layout) : layout_(layout) {}

  // An event inside another (a handler that raises one) belongs to the outer event.
  void before(const Running& running);
  std::vector<std::string> after(const Running& running, const TextOf& text);

 private:
  const FormLayout& layout_;
  std::vector<bool> ran_; // of each Timed row, before the outermost event
  int depth_ = 0;
};

} // namespace forms
