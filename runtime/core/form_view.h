#pragma once

// What a backend shows of a window's controls when the form's rules (FormModel) change them, and
// the few things the rules ask of it: which control has the focus, the steady clock, and its timers.
// Each hook only shows; the state is already changed when it is called.

#include "runtime/core/control_state.h"

#include <memory>
#include <string>

namespace forms {

constexpr int kTextEnd = -1; // a place in a text box's text: after its last character

class FormView {
 public:
  virtual ~FormView() = default;

  // A control of the layout, of the backend's own kind, and the making of what shows it, once its
  // state holds the layout's start.
  virtual std::unique_ptr<ControlState> makeControl(ControlKind kind) = 0;
  virtual void create(ControlState& control) = 0;

  virtual void showCaption(ControlState& label) = 0;
  virtual void showSelected(ControlState& option) = 0; // its selection changed
  virtual void showVisible(ControlState& control) = 0;
  virtual void showTop(ControlState& shape, float before) = 0;
  virtual void showValue(ControlState& bar) = 0;
  virtual void showHeld(ControlState& control) = 0; // shownPressed() or barHalf changed
  // A text box's text selected from `anchor` to the caret, in characters; kTextEnd is its end.
  virtual void showTextSelection(ControlState& box, int anchor, int caret) = 0;
  // After the focus, a selection or a visibility changed: for a backend that keeps the tab stops
  // of its own (FormModel::isTabStop); none by default.
  virtual void showTabStops() {}

  // What a screen reader is told unasked (Announcements); nothing by default. A control's text as
  // shown: a label's caption, by default.
  virtual void announce(const std::string& text) { (void)text; }
  virtual std::string textOf(const ControlState& control) const { return control.caption; }

  virtual std::string focusedName() const = 0; // "" when none of the controls has the focus
  virtual void focus(ControlState& control) = 0;

  virtual double now() const = 0; // milliseconds of a steady clock
  // The timer's ticks: the first in `firstMs`, then one every interval, until it is cancelled or
  // armed anew; FormModel::timerDue when one is due.
  virtual void armTimer(ControlState& timer, double firstMs) = 0;
  virtual void cancelTimer(ControlState& timer) = 0;
  // A held scroll bar steps again after `firstMs` and then every `thenMs` (FormModel::barRepeatDue)
  // until it is let go (FormModel::barReleased).
  virtual void repeatBar(ControlState& bar, double firstMs, double thenMs) = 0;
};

} // namespace forms
