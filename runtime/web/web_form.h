#pragma once

// The browser side of a Form: one element of the page per control, at the layout's pixel place
// inside the element of its container, stacked in the layout's drawing order and chained in its
// tab order. The controls' state and what the page's events do to it are the core's FormModel;
// this shows it.

#include "runtime/core/form_model.h"
#include "runtime/core/text_measure.h"
#include "runtime/forms_runtime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// One control and what the page shows it with: its font, as CSS and the canvas name it.
struct WebControl : ControlState {
  std::string font;
  std::optional<TextMeasure> measure; // from the embedded font's own metrics, when the layout embeds it
  int lineHeight = 0, ascent = 0;
  // The pixel row of a shape's element's `top`, set once, and the row it is drawn at: a shape that
  // moves is shifted by a transform on a layer of its own, so that a move repaints nothing.
  int placedTop = 0, drawnTop = 0;
  bool placed = false, layered = false;
};

class WebForm : public FormView {
 public:
  explicit WebForm(const FormLayout& layout);
  ~WebForm() override;
  WebForm(const WebForm&) = delete;
  WebForm& operator=(const WebForm&) = delete;

  // The one window on the page (the page's events find it here), or nullptr.
  static WebForm* shown();

  template <class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) {
    return model_.step<WebControl>(name, kind, property, access);
  }

  FormModel& model() { return model_; }
  void show();
  WebControl* control(std::string_view name) const { return static_cast<WebControl*>(model_.control(name)); }
  void stopTimers() { model_.stopTimers(); }
  bool fireTick(std::string_view timer) { return model_.fireTick(timer); } // one tick from a test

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
  void showTabStops() override; // the page's own order follows the chain too
  std::string focusedName() const override;
  void announce(const std::string& text) override; // through a live region of the page
  std::string textOf(const ControlState& control) const override;
  void focus(ControlState& control) override;
  double now() const override;
  void armTimer(ControlState& timer, double firstMs) override;
  void cancelTimer(ControlState& timer) override;
  void repeatBar(ControlState& bar, double firstMs, double thenMs) override;

  // The page's events, by the control's number (input.cpp).
  void press(int index); // an assistive tool's
  void pointerPressed(int index, double ms, int x, int y, const DoubleClickReach& reach);
  void pointerMoved(int index, bool inside); // while its button is held
  void pointerReleased(int index, bool inside);
  bool key(int index, Key key, bool autoRepeat, KeyModifiers held); // true when the key was taken
  bool keyReleased(int index, Key key);
  // The key-up that Space's press waits for or the pointer's release will not come (the focus went
  // elsewhere): the control looks as it did, and nothing is clicked.
  void releaseHeld();
  bool tab(bool backwards); // Tab or Shift+Tab, round the chain
  // A bar's press, and where its pointer is while a half is held, at a point in its layout pixels.
  void barPressed(int index, double x, double y);
  void wheel(int index, int up, int right); // the wheel over a bar, in 120ths of a notch, up and right positive
  void barRepeatDue(int index, bool upper); // the page's repeat timer of a held half, unless ticks are held
  bool repeatHeldBar(); // one step of the half held now, from a test; false when none is held
  void barPointer(int index, double x, double y);
  void barReleased(int index);
  void timerDue(int index);

 private:
  // The elements, built once as the form is made (form_elements.cpp).
  void buildControl(WebControl& control);
  void buildShape(WebControl& control);
  void buildLine(const LineRow& row, WebControl& control);
  void applyAccessibility();
  WebControl* at(int index) const { return static_cast<WebControl*>(model_.at(index)); }
  std::string containerId(const ControlState& control) const; // the window's element for ""
  std::string fontOf(const FontSpec* font) const;
  std::optional<TextMeasure> measureOf(const FontSpec* font) const;
  int textWidth(const WebControl& control, std::string_view text) const;

  const FormLayout& layout_;
  FormModel model_;
  bool announcedSecond_ = false; // the live region's slot written last
};

// The page's view that shows `form` (every Form makes one).
inline WebForm& webForm(const Form& form) { return static_cast<WebForm&>(form.view()); }

} // namespace forms
