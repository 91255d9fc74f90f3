#pragma once

#include "runtime/core/keyboard.h"

#include <QKeyEvent>

namespace forms {

// The toolkit's key as the core's keyboard rules name it.
inline Key coreKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter; // the keypad's Enter too
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    default: return Key::Other;
  }
}

} // namespace forms
