// The view's hooks: what the form's rules changed, shown on the windows (a caption broken into
// lines, an option's mark, a shape moved, the bar's value, the focus), and the timers' pulse, by
// the message loop or, inside another loop, by the pulse's message.

#include "runtime/win32/win32_form.h"

#include "runtime/core/caption_wrap_rule.h"
#include "runtime/core/spoken_text.h"
#include "runtime/core/text_limit.h"
#include "runtime/core/units.h"
#include "runtime/win32/messages.h"
#include "runtime/win32/runtime.h"
#include "runtime/win32/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {

// ---- What the property steps show ------------------------------------------------------------------

void Win32Form::showCaption(ControlState& state) {
  auto& label = static_cast<Win32Control&>(state);
  const ControlRow& row = *label.row;
  const bool bordered = (row.settings & kSingleBorder) != 0;
  const int width = toPixels(row.width) - (bordered ? 2 : 0), height = toPixels(row.height) - (bordered ? 2 : 0);
  const std::wstring caption = toWide(label.caption);
  const std::wstring_view whole = caption;
  const auto advance = [&](std::size_t start, std::size_t end) {
    return static_cast<int>(std::lround(fonts_.width(label.font, whole.substr(start, end - start))));
  };
  label.lines.clear();
  for (const LineRange& line : wrapCaption(whole, width, advance))
    label.lines.emplace_back(whole.substr(line.start, line.end - line.start));
  label.lift = 0;
  const int count = static_cast<int>(label.lines.size());
  const int lineHeight = label.metrics.lineHeight();
  if (count * lineHeight > height) // the ink is measured only when the lines may be cut
    label.lift = captionLift(count, lineHeight, label.metrics.ascent, height,
                             -fonts_.ink(label.font, label.lines.front()).above,
                             fonts_.ink(label.font, label.lines.back()).below - 1);
  if (label.window) {
    // The window text is what a screen reader reads; of a label that the layout names, its value.
    DefWindowProcW(label.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    const AccessibleRow* named = accessibleRowOf(layout_, label.name);
    if (named && named->role == AccessibleRole::Readout)
      Win32Runtime::get().accessibility().setValue(label.window, label.caption);
    if (IsWindowVisible(window_)) InvalidateRect(label.window, nullptr, FALSE); // (the window's first paint draws it whole)
    Win32Runtime::get().changed(label);
  }
}

void Win32Form::showSelected(ControlState& state) {
  auto& option = static_cast<Win32Control&>(state);
  InvalidateRect(option.window, nullptr, FALSE);
  Win32Runtime::get().changed(option);
}

void Win32Form::showVisible(ControlState& state) {
  // (the focus of a control hidden is gone on already, by the form's rule: FormModel::setVisible)
  auto& control = static_cast<Win32Control&>(state);
  ShowWindow(control.window, control.visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Form::showTop(ControlState& state, float before) {
  auto& shape = static_cast<Win32Control&>(state);
  const ShapeRow& row = *shape.shape;
  const int overhang = row.outlineWidth / 2;
  const int was = pixels(toPixels(before) - overhang), is = pixels(toPixels(shape.top) - overhang);
  if (was == is) return; // a move of less than a pixel: the window shows the same
  const int left = toPixels(row.left) - overhang, width = toPixels(row.width) + 2 * overhang + 1;
  const int height = toPixels(row.height) + 2 * overhang + 1;
  if (shape.window) {
    const RECT box = shapeBox(row, shape.top);
    SetWindowPos(shape.window, nullptr, pixels(box.left), pixels(box.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOREDRAW);
  }
  // Its old place and its new one, and nothing else (the labels beneath it draw it too), drawn at
  // once: the windows there one after the other, without a wait for messages before each (under
  // Wine each wait asks the server and the X server for events).
  for (const float top : {before, shape.top}) {
    const int y = toPixels(top) - overhang;
    RECT area{pixels(left) - 1, pixels(y) - 1, pixels(left + width) + 1, pixels(y + height) + 1};
    RedrawWindow(window_, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | (top == shape.top ? RDW_UPDATENOW : 0));
  }
}

std::string Win32Form::text(const Win32Control& box) const {
  // The edit control holds the text: the student may have typed into it.
  const int length = GetWindowTextLengthW(box.window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(box.window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return toUtf8(text);
}

void Win32Form::setText(Win32Control& box, std::string_view text) {
  SetWindowTextW(box.window, toWide(textBoxText(text)).c_str());
}

std::string Win32Form::focusedName() const {
  const Win32Control* focused = of(GetFocus());
  return focused ? std::string(focused->name) : std::string();
}

void Win32Form::focus(ControlState& state) {
  auto& target = static_cast<Win32Control&>(state);
  if (!target.window) return;
  SetFocus(target.window);
  lastFocused_ = target.name;
}

// The caret stands at the selection's second end.
void Win32Form::showTextSelection(ControlState& state, int anchor, int caret) {
  auto& box = static_cast<Win32Control&>(state);
  const int length = GetWindowTextLengthW(box.window);
  const auto at = [length](int place) { return place == kTextEnd ? length : std::clamp(place, 0, length); };
  SendMessageW(box.window, EM_SETSEL, static_cast<WPARAM>(at(anchor)), static_cast<LPARAM>(at(caret)));
}

void Win32Form::showHeld(ControlState& state) {
  auto& control = static_cast<Win32Control&>(state);
  if (control.kind == ControlKind::VScrollBar && control.barHalf == 0) KillTimer(control.window, kRepeatTimer);
  InvalidateRect(control.window, nullptr, FALSE);
}

void Win32Form::showValue(ControlState& state) {
  auto& bar = static_cast<Win32Control&>(state);
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, bar.value, 0};
  SetScrollInfo(bar.window, SB_CTL, &info, FALSE);
  // MSAA's own value of a scroll bar is a percentage of its track: the value itself is told instead.
  Win32Runtime::get().accessibility().setValue(bar.window, std::to_string(bar.value));
  Win32Runtime::get().changed(bar);
}

void Win32Form::repeatBar(ControlState& state, double firstMs, double thenMs) {
  auto& bar = static_cast<Win32Control&>(state);
  bar.repeatMs = static_cast<UINT>(thenMs);
  SetTimer(bar.window, kRepeatTimer, static_cast<UINT>(firstMs), nullptr);
}

// ---- Timers ----------------------------------------------------------------------------------------

double Win32Form::now() const { return steadyMilliseconds(); }

void Win32Form::armTimer(ControlState&, double) {
  Win32Runtime& runtime = Win32Runtime::get();
  runtime.timing(true);
  if (runtime.pulsing()) runtime.startPulse(window_, 0); // inside another loop: its next due time anew
}

void Win32Form::stopTimers() {
  model_.stopTimers();
  Win32Runtime::get().timing(false);
}

// Each running timer ticks when it is due by its schedule, so that the ticks keep the pace of
// their interval (Windows' own timers round it up to the system's tick). The next due time of
// them all, or infinity when none runs.
double Win32Form::tickTimers() {
  double next = std::numeric_limits<double>::infinity();
  bool anyRunning = false;
  for (const auto& timer : model_.all()) {
    if (timer->kind != ControlKind::Timer || !timer->running) continue;
    if (steadyMilliseconds() >= timer->schedule.due()) model_.timerDue(*timer);
    if (!timer->running) continue;
    anyRunning = true;
    next = std::min(next, timer->schedule.due());
  }
  Win32Runtime::get().timing(anyRunning);
  return next;
}

DWORD Win32Form::runDueTimers() {
  Win32Runtime& runtime = Win32Runtime::get();
  if (runtime.pulsing()) runtime.stopPulse(); // the message loop is back: it wakes them itself
  const double next = tickTimers();
  // A held steady clock moves by a test's command alone, which is a message.
  if (std::isinf(next) || testSteadyMilliseconds >= 0) return INFINITE;
  return static_cast<DWORD>(std::clamp(std::ceil(next - steadyMilliseconds()), 0.0, 60000.0));
}

void Win32Form::enteringOtherLoop() {
  if (Win32Runtime& runtime = Win32Runtime::get(); runtime.timing() && !runtime.pulsing()) runtime.startPulse(window_, 0);
}

// The pulse inside another loop: the timers due, and the pulse again at the next due time (on a
// held steady clock, soon after a test's command may have moved it).
void Win32Form::onTimerPulse() {
  Win32Runtime& runtime = Win32Runtime::get();
  runtime.pulseTaken();
  const double next = tickTimers();
  if (std::isinf(next)) {
    runtime.stopPulse();
    return;
  }
  runtime.startPulse(window_, testSteadyMilliseconds >= 0 ? 10.0 : next - steadyMilliseconds());
}

} // namespace forms
