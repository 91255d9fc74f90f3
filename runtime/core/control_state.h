#pragma once

// One control of a window as every backend keeps it: where it comes from in the layout, what the
// handlers read and write of it (a label's caption, an option's selection and visibility, a scroll
// bar's value, a shape's top, a timer's run), what the keyboard and pointer hold of it, and the
// handlers bound to its events. A backend derives its own control from it, adding what it shows
// it with.

#include "runtime/core/timer_rules.h"
#include "runtime/forms_runtime.h"

#include <functional>
#include <string>
#include <string_view>

namespace forms {

struct ControlState {
  virtual ~ControlState() = default;

  int index = 0; // in the order the window was built
  std::string_view name;
  std::string_view container; // "" is the window
  ControlKind kind{};
  const ControlRow* row = nullptr; // labels, frames, text boxes, buttons, options, scroll bars
  const ShapeRow* shape = nullptr;
  const LineRow* line = nullptr;
  const TimerRow* timer = nullptr;

  std::string caption; // label
  bool selected = false; // option button
  bool visible = true;
  int value = 0;   // scroll bar
  float top = 0;   // shape, twips
  bool running = false; // timer
  TickSchedule schedule{0};
  long ticks = 0;

  bool keyHeld = false;     // button or option held down by Space
  bool pointerHeld = false; // button or option: the pointer's button went down on it and is not let go
  bool pointerAway = false; // and the pointer has left it since: it shows raised, and no click comes
  int barHalf = 0;      // scroll bar held by a pointer: 1 its upper half, -1 its lower, 0 none
  bool barAway = false; // the pointer has left the held half: it shows raised and does not repeat
  int wheelTurned = 0;  // scroll bar: the wheel's units turned over it that make no whole notch yet

  std::function<void()> click, doubleClick, change, tick;

  // A button or an option shows pressed while Space holds it, or while the pointer holds it and is
  // over it.
  bool shownPressed() const { return keyHeld || (pointerHeld && !pointerAway); }
};

} // namespace forms
