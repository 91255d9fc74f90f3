#pragma once

// The browser side of a Form: one element of the page per control, at the layout's pixel place
// inside the element of its container, stacked in the layout's drawing order and chained in its
// tab order; the state that handlers read and write; the page's events turned into the window's
// events by the core's rules.

#include "runtime/forms_runtime.h"
#include "runtime/core/control_table.h"
#include "runtime/core/keyboard.h"
#include "runtime/core/text_measure.h"
#include "runtime/core/timer_rules.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// One control and what the page shows of it.
struct WebControl {
  int index = 0;
  std::string_view name;
  std::string_view container;
  ControlKind kind{};
  const ControlRow* row = nullptr; // labels, frames, text boxes, buttons, options, scroll bars
  const ShapeRow* shape = nullptr;
  const TimerRow* timer = nullptr;
  std::string font; // as CSS and the canvas name it
  std::optional<TextMeasure> measure; // from the embedded font's own metrics, when the layout embeds it
  int lineHeight = 0, ascent = 0;

  std::string caption; // label
  bool selected = false, visible = true; // option button
  int value = 0;   // scroll bar
  float top = 0;   // shape, twips
  // The pixel row of a shape's element's `top`, set once, and the row it is drawn at: a shape that
  // moves is shifted by a transform on a layer of its own, so that a move repaints nothing.
  int placedTop = 0, drawnTop = 0;
  bool placed = false, layered = false;
  bool running = false; // timer
  TickSchedule schedule{0};
  long ticks = 0;

  std::function<void()> click, doubleClick, change, tick;
};

class FormImpl {
 public:
  explicit FormImpl(const FormLayout& layout);
  ~FormImpl();
  FormImpl(const FormImpl&) = delete;
  FormImpl& operator=(const FormImpl&) = delete;

  // The one window on the page (the page's events find it here), or nullptr.
  static FormImpl* shown();

  template <class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) {
    return controls_.step<WebControl>(name, kind, property, access);
  }

  void on(std::string_view control, Event event, std::function<void()> handler);
  void load();
  void show();
  bool contains(std::string_view name) const { return controls_.contains(name); }
  WebControl* control(std::string_view name) const;

  // What the property steps show.
  void showCaption(WebControl& label);
  void showSelection(WebControl& option, bool selected); // by the group's rule
  void showVisible(WebControl& control, bool visible);
  void showTop(WebControl& shape);
  void switchTimer(WebControl& timer, bool enabled);
  void stopTimers();
  bool fireTick(std::string_view timer); // one tick from a test

  // The page's events, by the control's number.
  void clicked(int index);
  void doubleClicked(int index);
  bool key(int index, Key key, bool autoRepeat); // true when the key was taken
  bool keyReleased(int index, Key key);
  // The key-up that Space's press waits for will not come (the focus went elsewhere): the control
  // looks as it did, and nothing is clicked.
  void releaseHeld();
  bool tab(bool backwards); // Tab or Shift+Tab, round the chain
  void barPressed(int index, bool upper);
  void barRepeated(int index, bool upper); // still held, or a notch of the wheel
  void barRepeatDue(int index, bool upper); // the page's repeat timer of a held half, unless ticks are held
  bool repeatHeldBar(); // one step of the half held now, from a test; false when none is held
  void barReleased(int index);
  void timerDue(int index);

 private:
  WebControl& add(std::string_view name, ControlKind kind, std::string_view container);
  void build();
  void buildControl(WebControl& control);
  void buildShape(WebControl& control);
  void buildLine(const LineRow& row, WebControl& control);
  void applyAccessibility();
  std::vector<WebControl*> groupOf(const WebControl& option) const;
  bool isTabStop(const WebControl& stop, std::string_view focused) const;
  void showTabStops();
  void scroll(WebControl& bar, KeyAction action);
  void deliver(const std::function<void()>& handler);
  WebControl* at(int index) const;
  std::string fontOf(const FontSpec* font) const;
  std::optional<TextMeasure> measureOf(const FontSpec* font) const;
  int textWidth(const WebControl& control, std::string_view text) const;

  const FormLayout& layout_;
  ControlTable controls_;
  std::vector<std::unique_ptr<WebControl>> all_;
  std::vector<const ControlRow*> chain_;
  std::function<void()> load_;
  WebControl* held_ = nullptr; // a button or option held down by Space
  struct HeldHalf {
    int bar = -1;
    bool upper = false;
  } heldHalf_; // of a scroll bar, held by a pointer
};

} // namespace forms
