#pragma once

// What a key does on a control, decided once for every backend. Enter (the keypad's too) presses a
// focused button and selects a focused option, once a press however long it is held; Space holds
// the button or option down while it is held and clicks it when it is let go, whether or not the
// option is already selected. The arrows do nothing on a button. In an option group the arrows move the focus without selecting.
// On a vertical scroll bar, whose upper end is its maximum, Up, PageUp and Right raise the value by
// a step, Down, PageDown and Left lower it, Home goes to the maximum and End to the minimum. In a
// text box Up, Down, PageUp and PageDown do nothing; its other keys are the platform's editing.
// Ctrl held changes nothing: Ctrl+Space presses a button, Ctrl+arrows step the bar and move within
// the group, as the plain keys do (and as Windows' own controls take them). One of these keys with
// Alt or the system's key (Windows', Super, Command) held is the platform's and no control's: no
// rule acts on it, nor a toolkit's or a browser's own control (which would press a button at
// Alt+Space), but the system may (Windows' window menu at Alt+Space). Other keys with Alt (Alt+F4,
// a browser's Alt+D) and a text box's keys are the platform's own.

#include "runtime/forms_runtime.h"

#include <optional>

namespace forms {

enum class Key { Other, Space, Enter, Left, Right, Up, Down, PageUp, PageDown, Home, End };

// What is held with a key. Shift is not asked: it changes no key's rule (but Tab's, see
// FormModel::tab).
struct KeyModifiers {
  bool control = false;
  bool alt = false;
  bool system = false; // Windows' key, Super, Command
};

enum class KeyAction {
  Native,   // the platform's own handling of the key by the control
  System,   // no control's: neither the rules' nor the control's own; the system's (its window menu)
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

KeyAction keyAction(ControlKind kind, Key key, bool autoRepeat, KeyModifiers held = {});

// Whether the rules took the key: the platform then does nothing of its own with it.
inline bool rulesTook(KeyAction action) { return action != KeyAction::Native && action != KeyAction::System; }

// A scroll bar's value after a Raise, Lower, ToMaximum or ToMinimum, kept within its range; none when
// it does not change (a change event is raised only for a new value).
std::optional<int> scrolled(const ScrollRange& range, int value, KeyAction action);

} // namespace forms
