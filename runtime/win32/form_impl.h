#pragma once

// The Windows side of a Form: one top-level window, and one child window per control at the
// layout's pixel place inside the window of its container, stacked in the layout's drawing order
// and chained in its tab order. The controls are Windows' standard classes (static, button, group
// box, radio button, scroll bar, edit), so that UI Automation and MSAA give them their roles and
// names; all but the edit control are drawn here, as the desktop draws them. Shapes and lines are
// drawn by their container. Input is turned into the window's events by the core's rules.

#include "runtime/forms_runtime.h"
#include "runtime/core/control_table.h"
#include "runtime/core/keyboard.h"
#include "runtime/core/layout_order.h"
#include "runtime/core/timer_rules.h"
#include "runtime/win32/fonts.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class FormImpl;

// One control and what the window shows of it: its window (none for lines, timers and the shapes
// that no screen reader is told of), its state, and the handlers bound to its events.
struct Win32Control {
  int index = 0;
  std::string_view name;
  std::string_view container;
  ControlKind kind{};
  const ControlRow* row = nullptr; // labels, frames, text boxes, buttons, options, scroll bars
  const ShapeRow* shape = nullptr;
  const LineRow* line = nullptr;
  const TimerRow* timer = nullptr;
  FormImpl* form = nullptr;
  HWND window = nullptr;
  WNDPROC standard = nullptr; // the class's own window procedure, under ours
  FontSpec font;
  FontMetrics metrics;
  HBRUSH brush = nullptr; // text box: its back colour, made when it is first drawn

  std::string caption; // label
  std::vector<std::wstring> lines; // label: its caption broken into lines
  int lift = 0;
  bool selected = false, visible = true; // option button
  int value = 0;        // scroll bar
  float top = 0;        // shape, twips
  bool running = false; // timer
  TickSchedule schedule{0};
  long ticks = 0;

  bool pressed = false;  // held by the mouse, which is over it
  bool captured = false; // the mouse went down on it and is not yet let go
  bool keyHeld = false;  // held by Space
  int barHalf = 0;       // scroll bar: 1 the upper half held, -1 the lower
  DWORD lastDown = 0;    // label: the time and place of the last press, for a double click
  POINT lastDownAt{};

  std::function<void()> click, doubleClick, change, tick;
};

class FormImpl {
 public:
  explicit FormImpl(const FormLayout& layout);
  ~FormImpl();
  FormImpl(const FormImpl&) = delete;
  FormImpl& operator=(const FormImpl&) = delete;

  static FormImpl* shown(); // the window shown, or nullptr

  template <class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) {
    return controls_.step<Win32Control>(name, kind, property, access);
  }

  void on(std::string_view control, Event event, std::function<void()> handler);
  void load();
  void show();
  bool contains(std::string_view name) const { return controls_.contains(name); }
  Win32Control* control(std::string_view name) const;
  HWND window() const { return window_; }
  const FormLayout& layout() const { return layout_; }
  double scale() const { return scale_; }

  // What the property steps show.
  void showCaption(Win32Control& label);
  void showSelection(Win32Control& option, bool selected); // by the group's rule
  void showVisible(Win32Control& control, bool visible);
  void showTop(Win32Control& shape, float before);
  std::string text(const Win32Control& box) const;
  void setText(Win32Control& box, std::string_view text);
  void switchTimer(Win32Control& timer, bool enabled);
  void stopTimers();
  bool fireTick(std::string_view timer); // one tick from a test
  std::string focusedName() const;

  // Keys before they reach a control (the message loop's): true when taken.
  bool keyDown(const MSG& message);

  // The window procedures: the form's own, and ours under the controls'.
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK controlProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

 private:
  Win32Control& add(std::string_view name, ControlKind kind, std::string_view container);
  void build();
  void createWindow(Win32Control& control);
  void place(); // every window at the scale
  void applyAccessibility();
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  LRESULT handleControl(Win32Control& control, UINT message, WPARAM w, LPARAM l);
  void paintWindow(HDC dc, const RECT& area);
  void paintControl(Win32Control& control, HDC dc);
  // The shapes and lines of a container from that place in the stacking order on, with the
  // container's pixel `origin` at the device context's own origin.
  void paintContents(std::string_view container, HDC dc, std::size_t from = 0, POINT origin = {});
  void paintTextBoxEdge(Win32Control& box);
  void onTimerPulse();
  void armPulse();
  std::vector<Win32Control*> groupOf(const Win32Control& option) const;
  bool isTabStop(const Win32Control& stop, std::string_view focused) const;
  bool tab(bool backwards);
  void focus(Win32Control& control);
  void clicked(Win32Control& target);
  void scroll(Win32Control& bar, KeyAction action);
  void barPressed(Win32Control& bar, bool upper);
  void release(Win32Control& control);
  void deliver(const std::function<void()>& handler);
  Win32Control* of(HWND window) const;
  HWND containerWindow(std::string_view container) const;
  FontSpec fontOf(const ControlRow& row) const;
  int pixels(double layoutPixels) const;

  const FormLayout& layout_;
  ControlTable controls_;
  std::vector<std::unique_ptr<Win32Control>> all_;
  std::vector<const ControlRow*> chain_;
  std::vector<Stacked> stacking_;
  std::function<void()> load_;
  Fonts fonts_;
  HWND window_ = nullptr;
  double scale_ = 1.0;
  HANDLE pulse_ = nullptr; // the timer queue's timer that wakes the loop while a timer runs
  std::string_view lastFocused_;
};

} // namespace forms
