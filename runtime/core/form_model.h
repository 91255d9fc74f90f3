#pragma once

// The rules of one window that every backend runs alike, on the controls' state: the controls
// built from the layout in their order and by name, the handlers bound to events and delivered one
// at a time, the property steps, the option group's selection, a click (an option clicked is
// selected, then the click is raised), the keys by the core's keyboard rules, the tab chain, the
// scroll bar's steps and its repeat while held, and the timers' pace. What the rules change is
// shown by the backend through its FormView.

#include "runtime/core/announcements.h"
#include "runtime/core/control_state.h"
#include "runtime/core/control_table.h"
#include "runtime/core/form_view.h"
#include "runtime/core/keyboard.h"
#include "runtime/core/option_group.h"
#include "runtime/core/program.h"
#include "runtime/forms_runtime.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace forms {

constexpr double kFirstRepeatMs = 500; // a held arrow of a scroll bar steps again after this, as the desktop's
constexpr double kRepeatMs = 50;       // and then at this pace
constexpr int kWheelNotch = 120;       // units of a wheel's turn: one notch of a mouse's wheel

// The platform's setting for a double click: the most milliseconds between its two presses, and the
// most pixels the second may lie from the first, across and down.
struct DoubleClickReach {
  double ms = 500;
  int across = 2;
  int down = 2;
};

// What made a press, where the platform tells that and no double-click setting (a browser hands
// none on): half a second and a few pixels for a mouse; for a finger or a pen, whose second tap
// lands less precisely, a finger's width.
enum class PointerKind { Mouse, Pen, Finger };
constexpr DoubleClickReach doubleClickWithoutSetting(PointerKind pointer) {
  const int reach = pointer == PointerKind::Mouse ? 4 : 24;
  return {500, reach, reach};
}

class FormModel {
 public:
  FormModel(const FormLayout& layout, FormView& view, Program& program);
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  // Every control of the layout: frames first, each after the frame that holds it, then the other
  // controls, the shapes, the lines and the timers. Throws std::invalid_argument for a layout whose
  // containers are not frames or whose rows are in the wrong table.
  void build();

  const FormLayout& layout() const { return layout_; }
  ControlState* control(std::string_view name) const { return static_cast<ControlState*>(controls_.find(name)); }
  ControlState* at(int index) const; // nullptr out of range
  bool contains(std::string_view name) const { return controls_.contains(name); }
  const std::vector<std::unique_ptr<ControlState>>& all() const { return all_; }
  const std::vector<const ControlRow*>& chain() const { return chain_; }
  // The control that has the focus when the window is first shown: the first stop of the tab
  // chain; nullptr for a window without one.
  ControlState* startFocus() const;

  template <class Control, class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) {
    return controls_.step<ControlState>(name, kind, property,
                                        [&access](ControlState& state) { return access(static_cast<Control&>(state)); });
  }

  void on(std::string_view control, Event event, std::function<void()> handler);
  void load();
  void deliver(const std::function<void()>& handler) { program_.deliver(handler); }
  bool ended() const { return program_.exitStatus().has_value(); }

  // What the property steps change.
  void setCaption(ControlState& label, std::string_view text);
  void setSelected(ControlState& option, bool selected); // by the group's rule
  void setVisible(ControlState& control, bool visible);
  void setTop(ControlState& shape, float twips);
  void switchTimer(ControlState& timer, bool enabled);
  void stopTimers();

  // The option buttons of the control's container, and whether a control is a stop of the tab
  // chain now: of an option group only its tab stop is, the focused option, else the selected one,
  // else the first.
  std::vector<ControlState*> groupOf(const ControlState& option) const;
  bool isTabStop(const ControlState& stop, std::string_view focused) const;

  // Input.
  void clicked(ControlState& target);
  // An assistive tool's press (a button's BM_CLICK, an accessible default action or invoke): a click
  // on a button or an option that the window shows, the focus moved to it as a pointer's press
  // moves it; false when there is nothing to press.
  bool press(ControlState& target);
  void doubleClicked(ControlState& target);
  // The focus left the control: held down by Space or the pointer, it is let go without a click.
  void focusLeft(ControlState& control);
  // A pointer's primary button went down on a control, at `ms` of the event's clock and at a place
  // in the control, in pixels. A shown button or option takes the focus and shows pressed while the
  // pointer holds it and is over it (pointerMoved); let go over it, it is clicked, let go elsewhere
  // not. On a label or a frame, a press that comes on the same control within the platform's
  // double-click time and reach of the one before is a double click; a release inside the control
  // that the press was on raises its click, but for the press of a double click. A press of one
  // kind or the other lets a press held before it go without a click.
  void pointerPressed(ControlState& target, double ms, int x, int y, const DoubleClickReach& reach);
  void pointerMoved(ControlState& target, bool inside); // while its button is held
  // Its button let go, over the control or not; a press that the platform ended (the pointer's
  // capture lost, the window left) is let go outside.
  void pointerReleased(ControlState& target, bool inside);
  // A key pressed on the control, what was held with it; what the rules did (rulesTook(): the
  // platform does nothing of its own; Native: the control's own; System: the window's, not the control's).
  KeyAction key(ControlState& target, Key key, bool autoRepeat, KeyModifiers held = {});
  bool keyReleased(ControlState& target, Key key);
  void releaseHeld(); // a control held by Space or the pointer let go without a click (the focus left it)
  // Tab or Shift+Tab round the chain; false when no stop can take the focus. A text box that it
  // comes to has its whole text selected, from the end back to the start: the caret at the start
  // keeps the start of a long reading in view.
  bool tab(bool backwards);
  void scroll(ControlState& bar, KeyAction action);
  void scrollTo(ControlState& bar, int value); // an assistive tool's value, kept within the range
  // The wheel turned over a bar by `up` units, 120 a notch, up or away from the user positive, and
  // sideways by `right` units, to the right positive (a tilted wheel, a touchpad's swipe across).
  // The vertical bar steps by the turn up and down alone: one sideways steps nothing, as Windows'
  // own bar and a browser's take it, so that a swipe across does not change the value.
  void wheel(ControlState& bar, int up, int right);
  // The pointer's press on a bar and where it is while a half is held, at a point in the bar's own
  // layout pixels (scroll_bar_halves.h says which half it is on). Off the held half it shows raised
  // and its repeat pauses; back on it, it goes on.
  void barPressed(ControlState& bar, double x, double y);
  void barPointer(ControlState& bar, double x, double y);
  void barRepeatDue(ControlState& bar); // the backend's repeat of a held half, unless ticks are held
  bool repeatHeldBar(); // one step of the half held now (none while the pointer is off it), from a
                        // test; false when none is held
  void barReleased(ControlState& bar);

  // Timers.
  void timerDue(ControlState& timer); // its tick is due by its schedule
  bool fireTick(std::string_view timer); // one tick from a test; false when it does not run

 private:
  ControlState& add(std::string_view name, ControlKind kind, std::string_view container);
  std::string_view containerOf(std::string_view name) const;
  void focusOption(ControlState& from, bool forward);
  void releaseKey();
  void releasePointer(); // a button or option that the pointer holds, let go without a click
  void letGoPointer(ControlState& held);
  // A handler run for an event that the user caused, and what a screen reader is told after it.
  void deliverByUser(const std::function<void()>& handler);
  bool timerRunning(std::string_view name) const;
  [[gnu::noinline]] void noteBeforeHandler();
  [[gnu::noinline]] void announceAfterHandler();

  const FormLayout& layout_;
  FormView& view_;
  Program& program_;
  ControlTable controls_;
  std::vector<std::unique_ptr<ControlState>> all_;
  std::vector<const ControlRow*> chain_;
  std::function<void()> load_;
  ControlState* keyHeld_ = nullptr;
  ControlState* barHeld_ = nullptr;
  mutable std::vector<GroupMember> groupScratch_;
  struct Press {
    const ControlState* control = nullptr;
    double ms = 0;
    int x = 0, y = 0;
  };
  Press lastPress_;                    // the press that a second one may make a double click
  ControlState* pointerHeld_ = nullptr; // the control the pointer's button went down on
  bool pressedTwice_ = false;          // and that press was a double click's
  Announcements announcements_{layout_};
};

// The model of a window, for the property steps (model_steps.cpp); defined by the backend that keeps
// its controls in one.
FormModel& modelOf(Form& form);

} // namespace forms
