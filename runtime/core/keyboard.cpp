#include "runtime/core/keyboard.h"

#include <algorithm>

namespace forms {

KeyAction keyAction(ControlKind kind, Key key, bool autoRepeat, KeyModifiers held) {
  if (held.alt || held.system) return kind == ControlKind::TextBox || key == Key::Other ? KeyAction::Native : KeyAction::System;
  switch (kind) {
    case ControlKind::CommandButton:
      if (key == Key::Enter) return autoRepeat ? KeyAction::Ignore : KeyAction::Click;
      if (key == Key::Space) return autoRepeat ? KeyAction::Ignore : KeyAction::ClickOnRelease;
      // The arrows do nothing on a button: some toolkits move the focus among a window's buttons.
      if (key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down) return KeyAction::Ignore;
      return KeyAction::Native;
    case ControlKind::OptionButton:
      switch (key) {
        case Key::Enter: return autoRepeat ? KeyAction::Ignore : KeyAction::Click;
        case Key::Space: return autoRepeat ? KeyAction::Ignore : KeyAction::ClickOnRelease;
        case Key::Left:
        case Key::Up: return KeyAction::FocusPreviousOption;
        case Key::Right:
        case Key::Down: return KeyAction::FocusNextOption;
        default: return KeyAction::Native;
      }
    case ControlKind::VScrollBar:
      switch (key) {
        case Key::Up:
        case Key::PageUp:
        case Key::Right: return KeyAction::Raise;
        case Key::Down:
        case Key::PageDown:
        case Key::Left: return KeyAction::Lower;
        case Key::Home: return KeyAction::ToMaximum;
        case Key::End: return KeyAction::ToMinimum;
        default: return KeyAction::Native;
      }
    case ControlKind::TextBox:
      // A box of one line has no line above or below it, nor pages: these keys do nothing, where
      // one platform's edit would move its caret by a character and a browser's to an end (which
      // takes the start of a long reading out of view). Its other keys are its platform's editing.
      if (key == Key::Up || key == Key::Down || key == Key::PageUp || key == Key::PageDown) return KeyAction::Ignore;
      return KeyAction::Native;
    default:
      return KeyAction::Native;
  }
}

// In a range of 0 to 10 with step 3, Raise takes 9 to 12, which is clamped to 10; a second Raise
// gives 10 again and so returns none. The minimum must not exceed the maximum, as std::clamp
// requires.
std::optional<int> scrolled(const ScrollRange& range, int value, KeyAction action) {
  int next = value;
  switch (action) {
    case KeyAction::Raise: next = value + range.step; break;
    case KeyAction::Lower: next = value - range.step; break;
    case KeyAction::ToMaximum: next = range.maximum; break;
    case KeyAction::ToMinimum: next = range.minimum; break;
    default: return std::nullopt;
  }
  next = std::clamp(next, range.minimum, range.maximum);
  if (next == value) return std::nullopt;
  return next;
}

} // namespace forms
