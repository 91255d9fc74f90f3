#pragma once

// What a key does on a control, decided once for every backend. Enter (the keypad's too) presses a
// focused button and selects a focused option, once a press however long it is held; Space holds
// the button or option down while it is held and clicks it when it is let go, whether or not the
// option is already selected. The arrows do nothing on a button. In an option group the arrows move the focus without selecting.
// On a vertical scroll bar, whose upper end is its maximum, Up, PageUp and Right raise the value by
// a step, Down, PageDown and Left lower it, Home goes to the maximum and End to the minimum. In a
// text box Up, Down, PageUp and PageDown do nothing; its other keys are the platform's editing.

#include "runtime/forms_runtime.h"

#include <optional>

namespace forms {

enum class Key { Other, Space, Enter, Left, Right, Up, Down, PageUp, PageDown, Home, End };

enum class KeyAction {
  Native,   // the platform's own handling of the key
  Ignore,   // taken, nothing happens
  Click,
  ClickOnRelease, // held down until the key is let go, then a click
  FocusPreviousOption,
  FocusNextOption,
  Raise,
  Lower,
  ToMaximum,
  ToMinimum,
};

KeyAction keyAction(ControlKind kind, Key key, bool autoRepeat);

// A scroll bar's value after a Raise, Lower, ToMaximum or ToMinimum, kept within its range; none when
// it does not change (a change event is raised only for a new value).
std::optional<int> scrolled(const ScrollRange& range, int value, KeyAction action);

} // namespace forms
