#pragma once

// The Windows side of a Form: one top-level window, and one child window per control at the
// layout's pixel place inside the window of its container, stacked in the layout's drawing order
// and chained in its tab order. The controls are Windows' standard classes (static, button, group
// box, radio button, scroll bar, edit), so that UI Automation and MSAA give them their roles and
// names; all but the edit control are drawn here, as the desktop draws them. Shapes and lines are
// drawn by their container. The controls' state and what input does to it are the core's FormModel;
// this shows it.

#include "runtime/core/form_model.h"
#include "runtime/core/layout_order.h"
#include "runtime/forms_runtime.h"
#include "runtime/win32/fonts.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Win32Form;

// One control and what the window shows it with: its window (none for lines, timers and the shapes
// that no screen reader is told of), its font, and what the mouse holds of it.
struct Win32Control : ControlState {
  Win32Form* form = nullptr;
  HWND window = nullptr;
  WNDPROC standard = nullptr; // the class's own window procedure, under ours
  FontSpec font;
  FontMetrics metrics;
  HBRUSH brush = nullptr; // text box: its back colour, made when it is first drawn
  std::vector<std::wstring> lines; // label: its caption broken into lines
  int lift = 0;

  bool captured = false; // the mouse went down on it and is not yet let go
  UINT repeatMs = 0;     // scroll bar: the pace of its repeat while held
};

// A shape's pixels with its outline, which is centred on its edge: left, top, width, height.
RECT shapeBox(const ShapeRow& row, float top);

// Its jobs, a file each: building, placing and showing the window (window.cpp), the view's hooks
// and the timers' pulse (view.cpp), the window procedures and keys (input.cpp), and the painting
// (look.cpp).
class Win32Form : public FormView {
 public:
  explicit Win32Form(const FormLayout& layout);
  ~Win32Form() override;
  Win32Form(const Win32Form&) = delete;
  Win32Form& operator=(const Win32Form&) = delete;

  static Win32Form* shown(); // the window shown, or nullptr

  template <class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) {
    return model_.step<Win32Control>(name, kind, property, access);
  }

  FormModel& model() { return model_; }
  void show();
  Win32Control* control(std::string_view name) const { return static_cast<Win32Control*>(model_.control(name)); }
  HWND window() const { return window_; }
  const FormLayout& layout() const { return layout_; }
  double scale() const { return scale_; }
  bool textByDirectWrite() { return fonts_.textFont(FontSpec{"MS Sans Serif"}, scale_).face != nullptr; }

  // What the form's rules change, shown.
  std::unique_ptr<ControlState> makeControl(ControlKind kind) override;
  void create(ControlState& control) override;
  void showCaption(ControlState& label) override;
  void showSelected(ControlState& option) override;
  void showVisible(ControlState& control) override;
  void showTop(ControlState& shape, float before) override;
  void showValue(ControlState& bar) override;
  void showHeld(ControlState& control) override;
  void showTextSelection(ControlState& box, int anchor, int caret) override;
  std::string focusedName() const override;
  void focus(ControlState& control) override;
  double now() const override;
  void armTimer(ControlState& timer, double firstMs) override;
  void cancelTimer(ControlState&) override {} // the loop wakes no timer that does not run
  void repeatBar(ControlState& bar, double firstMs, double thenMs) override;

  std::string text(const Win32Control& box) const;
  void setText(Win32Control& box, std::string_view text);
  void stopTimers();
  // The message loop's: the timers due run; the milliseconds until the next is due (INFINITE: none).
  DWORD runDueTimers();
  // Another loop than the program's takes the messages from now on (a message box's, a move's): the
  // pulse wakes the timers there until the program's loop is back.
  void enteringOtherLoop();

  // Keys before they reach a control (the message loop's): true when taken.
  bool keyDown(const MSG& message);

  // The window procedures: the form's own, and ours under the controls'.
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK controlProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  static Win32Control* controlOf(HWND window); // of a control's window, subclassed (else nullptr)

 private:
  void makeWindows();
  void createWindow(Win32Control& control);
  void createShapeWindow(Win32Control& control);
  void subclass(Win32Control& control);
  RECT placeOf(const Win32Control& control) const;
  RECT restoredFrame() const;
  void place(bool moved); // every window at the scale
  void positionChanging(WINDOWPOS& position) const;
  void applyAccessibility();
  void rescale(UINT dpi, const RECT& suggested);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  LRESULT handleControl(Win32Control& control, UINT message, WPARAM w, LPARAM l);
  // The messages that draw a window or change what it shows, answered; std::nullopt for the others.
  std::optional<LRESULT> paintMessage(UINT message, WPARAM w, LPARAM l);
  std::optional<LRESULT> paintMessage(Win32Control& control, UINT message, WPARAM w, LPARAM l);
  Colour backgroundOf(const Win32Control& control) const; // what the first frame shows of it
  void paintWindow(HDC dc, const RECT& area);
  void paintControl(Win32Control& control, HDC dc);
  // The shapes and lines of a container from that place in the stacking order on, with the
  // container's pixel `origin` at the device context's own origin.
  void paintContents(std::string_view container, HDC dc, std::size_t from = 0, POINT origin = {});
  void paintTextBox(Win32Control& box, HDC dc);
  void paintTextBoxEdge(Win32Control& box);
  double tickTimers();
  void onTimerPulse();
  bool tab(bool backwards);
  Win32Control* of(HWND window) const;
  HWND containerWindow(std::string_view container) const;
  FontSpec fontOf(const ControlRow& row) const;
  int pixels(double layoutPixels) const;

  const FormLayout& layout_;
  Fonts fonts_;
  FormModel model_;
  std::vector<Stacked> stacking_;
  HWND window_ = nullptr;
  double scale_ = 1.0;
  std::string_view lastFocused_;
};

// The windows' view that shows `form` (every Form makes one).
inline Win32Form& win32Form(const Form& form) { return static_cast<Win32Form&>(form.view()); }

} // namespace forms
