#pragma once

// The orders that a window's layout table gives its controls, the same in every backend: which
// controls are tab stops and the chain by tab index, the order in which frames are built (each after
// the frame that holds it), the drawing order, and which events each kind of control raises.

#include "runtime/forms_runtime.h"

#include <string_view>
#include <vector>

namespace forms {

// Text boxes, buttons, option buttons and scroll bars take the keyboard focus; labels, frames,
// shapes and lines do not.
bool takesFocus(ControlKind kind);

// The tab stops in the order of their tab indexes: the controls that take the focus and are
// visible at start. The first of them has the focus when the window is shown.
std::vector<const ControlRow*> tabChain(const FormLayout& layout);

// The frames in an order in which each comes after the frame that holds it. Throws
// std::invalid_argument when frames hold each other in a circle.
std::vector<const ControlRow*> frameBuildOrder(const FormLayout& layout);

// Every control of the layout that is drawn (no timers), back to front: labels, shapes and lines lie
// beneath the other controls of their container, and among controls of one layer a lower Nr is in
// front. A backend that stacks each container's children in this order draws the layout's picture.
struct Stacked {
  std::string_view name;
  std::string_view container; // "" is the window
  ControlKind kind;
};
std::vector<Stacked> stackingOrder(const FormLayout& layout);

// The font a control is drawn in: its own, else that of the nearest frame around it that has one,
// else the window's; nullptr when none of them sets one.
const FontSpec* fontOf(const FormLayout& layout, const ControlRow& row);

// Whether a control of this kind raises the event (the window's load is bound by the window's name).
bool raises(ControlKind kind, Event event);

// The next tab stop from `current` (an index into the chain, or -1 for none) forwards or backwards,
// round the chain, skipping the stops that cannot take the focus now; -1 when none can.
template <class CanFocus>
int nextTabStop(int size, int current, bool forward, CanFocus canFocus) {
  for (int step = 1; step <= size; ++step) {
    const int start = current < 0 ? (forward ? -1 : 0) : current;
    const int candidate = ((start + (forward ? step : -step)) % size + size) % size;
    if (canFocus(candidate)) return candidate;
  }
  return -1;
}

} // namespace forms
