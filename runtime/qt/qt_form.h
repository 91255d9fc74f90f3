#pragma once

// The toolkit side of a Form: one widget per control, stacked in the layout's drawing order. The
// controls' state and what input does to it are the core's FormModel; the widgets show it and hand
// the user's input to it: the widgets' own rules (a radio button's exclusivity, a scroll bar's step
// and repeat, a button's press by the pointer and by Space, the toolkit's tab chain, a timer's pace)
// are not used.
//
// Its files by job: window.cpp builds the window and its widgets and shows it, view.cpp holds the
// view's hooks, input.cpp the widgets' keys, pointer and signals, turned into the model's input.

#include "runtime/core/form_model.h"
#include "runtime/forms_runtime.h"
#include "runtime/qt/runtime.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class QKeyEvent;
class QMouseEvent;
class QTimer;
class QWidget;

namespace forms {

class FormInput;

// One control and the toolkit object that shows it: a widget, or the timer of a timer control.
struct QtControl : ControlState {
  QObject* object = nullptr;
  QTimer* repeat = nullptr; // scroll bar: the repeat of a held half, and its pace after the first
  int repeatMs = 0;
};

class QtForm : public FormView {
 public:
  explicit QtForm(const FormLayout& layout);
  ~QtForm() override;
  QtForm(const QtForm&) = delete;
  QtForm& operator=(const QtForm&) = delete;

  QWidget* window() const { return window_.get(); }
  const FormLayout& layout() const { return layout_; }
  FormModel& model() { return model_; }

  template <class Access>
  auto step(std::string_view name, ControlKind kind, const char* property, Access access) {
    return model_.step<QtControl>(name, kind, property, access);
  }

  void load() { model_.load(); }
  void show();
  bool fireTick(std::string_view timer) { return model_.fireTick(timer); } // one tick from a test
  void stopTimers() { model_.stopTimers(); }

  // For tests and tools: the control, or the toolkit object of a control, or nullptr.
  QtControl* control(std::string_view name) const { return static_cast<QtControl*>(model_.control(name)); }
  QObject* object(std::string_view name) const;
  // The control that a toolkit object shows, or nullptr.
  QtControl* controlOf(const QObject* object) const;

  // What the form's rules change, shown (view.cpp; the making of the widgets: window.cpp).
  std::unique_ptr<ControlState> makeControl(ControlKind kind) override;
  void create(ControlState& control) override;
  void showCaption(ControlState& label) override;
  void showSelected(ControlState& option) override;
  void showVisible(ControlState& control) override;
  void showTop(ControlState& shape, float before) override;
  void showValue(ControlState& bar) override;
  void showHeld(ControlState& control) override;
  void showTextSelection(ControlState& box, int anchor, int caret) override;
  void showTabStops() override; // the toolkit's focus policies follow the group's tab stop
  void announce(const std::string& text) override; // a notification of the window
  std::string textOf(const ControlState& control) const override;
  std::string focusedName() const override;
  void focus(ControlState& control) override;
  double now() const override;
  void armTimer(ControlState& timer, double firstMs) override;
  void cancelTimer(ControlState& timer) override;
  void repeatBar(ControlState& bar, double firstMs, double thenMs) override;

  // The widgets' input (FormInput and the widgets' signals, input.cpp).
  bool keyPressed(QtControl* target, const QKeyEvent& event); // true when taken; target nullptr: the window
  bool keyReleased(QtControl& target, const QKeyEvent& event);
  bool buttonPointer(QtControl& control, const QMouseEvent& event); // a button's or an option's; taken

 private:
  void createWidget(QtControl& control);
  void wire(QtControl& control);
  void chainTabOrder();
  void prepareFirstPaint() const;
  QWidget* containerOf(const ControlState& control) const;

  const FormLayout& layout_;
  std::unique_ptr<QWidget> window_;
  FormModel model_;
  std::unique_ptr<FormInput> input_;
  std::unordered_map<const QObject*, QtControl*> controls_;
  QPointer<QWidget> firstFocus_;
  Qt::FocusReason focusReason_ = Qt::OtherFocusReason; // how the focus that the rules move comes
};

// The widgets' view that shows `form` (every Form makes one).
inline QtForm& qtForm(const Form& form) { return static_cast<QtForm&>(form.view()); }

} // namespace forms
