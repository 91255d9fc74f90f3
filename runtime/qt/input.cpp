// Input: the keys, the focus leaving and Tab of every control's widget and of the window (FormInput,
// before the toolkit's own handling), and the widgets' pointer input and signals, handed to the
// form's rules.

#include "runtime/qt/qt_form.h"

#include "runtime/qt/clickable_widget.h"
#include "runtime/qt/form_input.h"
#include "runtime/qt/form_timer.h"
#include "runtime/qt/option_button_widget.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/scroll_bar_widget.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

namespace forms {

FormInput::FormInput(QtForm& form) : form_(form) {}

bool FormInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      return form_.keyPressed(form_.controlOf(watched), *static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
      if (QtControl* control = form_.controlOf(watched)) return form_.keyReleased(*control, *static_cast<QKeyEvent*>(event));
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      if (QtControl* control = form_.controlOf(watched);
          control && (control->kind == ControlKind::CommandButton || control->kind == ControlKind::OptionButton))
        return form_.buttonPointer(*control, *static_cast<QMouseEvent*>(event));
      return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (QtControl* control = form_.controlOf(watched)) {
        if (event->type() == QEvent::FocusOut) form_.model().focusLeft(*control);
        form_.showTabStops(); // the focused option is its group's tab stop
      }
      return false;
    default:
      return false;
  }
}

namespace {

DoubleClickReach desktopReach() {
  const QStyleHints& hints = *QGuiApplication::styleHints(); // the desktop's setting
  const int reach = hints.mouseDoubleClickDistance();
  return {static_cast<double>(hints.mouseDoubleClickInterval()), reach, reach};
}

} // namespace

// A button's or an option's pointer, the rules' alone: the toolkit's own press of a button never
// sees it. The left button's press (a double click's second too), the pointer moved while it is
// held and its release, over the widget or not.
bool QtForm::buttonPointer(QtControl& control, const QMouseEvent& event) {
  const bool inside = static_cast<QWidget*>(control.object)->rect().contains(event.position().toPoint());
  if (event.type() == QEvent::MouseMove) {
    if (event.buttons() & Qt::LeftButton) model_.pointerMoved(control, inside);
    return true;
  }
  if (event.button() != Qt::LeftButton) return true;
  if (event.type() == QEvent::MouseButtonRelease) {
    model_.pointerReleased(control, inside);
    return true;
  }
  const QPoint at = event.globalPosition().toPoint();
  model_.pointerPressed(control, static_cast<double>(event.timestamp()), at.x(), at.y(), desktopReach());
  return true;
}

// The widgets' pointer input, handed to the rules.
void QtForm::wire(QtControl& control) {
  QObject* object = control.object;
  switch (control.kind) {
    case ControlKind::CommandButton:
    case ControlKind::OptionButton: {
      // The toolkit's own press, which no pointer makes (buttonPointer) nor a key, is an assistive
      // tool's (its accessible press action): the rules' press at once, the focus moved to it. The
      // toolkit's pressed look of it and its click that follows are not the rules': the button shows
      // the rules' held state again at once.
      auto* button = static_cast<QAbstractButton*>(object);
      QObject::connect(button, &QAbstractButton::pressed, button, [this, &control] {
        model_.press(control);
        showHeld(control);
      });
      if (control.kind != ControlKind::OptionButton) break;
      // An option toggled from elsewhere (an assistive tool) is pressed as a tool presses it; it is
      // not cleared so.
      QObject::connect(static_cast<OptionButtonWidget*>(object), &OptionButtonWidget::selectionAsked, object,
                       [this, &control](bool selected) {
                         showSelected(control);
                         if (selected) model_.press(control);
                       });
      break;
    }
    case ControlKind::Label:
    case ControlKind::Frame: {
      auto* clickable = static_cast<ClickableWidget*>(object);
      QObject::connect(clickable, &ClickableWidget::pressed, clickable,
                       [this, &control](double ms, QPoint at) { model_.pointerPressed(control, ms, at.x(), at.y(), desktopReach()); });
      QObject::connect(clickable, &ClickableWidget::released, clickable,
                       [this, &control](bool inside) { model_.pointerReleased(control, inside); });
      break;
    }
    case ControlKind::VScrollBar: {
      auto* bar = static_cast<ScrollBarWidget*>(object);
      // The widget's pixels are the layout's: the window's scale is the toolkit's device pixel ratio.
      QObject::connect(bar, &ScrollBarWidget::pressedAt, bar,
                       [this, &control](QPointF at) { model_.barPressed(control, at.x(), at.y()); });
      QObject::connect(bar, &ScrollBarWidget::pointerMoved, bar,
                       [this, &control](QPointF at) { model_.barPointer(control, at.x(), at.y()); });
      QObject::connect(bar, &ScrollBarWidget::released, bar, [this, &control] { model_.barReleased(control); });
      QObject::connect(bar, &ScrollBarWidget::wheeled, bar, [this, &control](int up, int right) { model_.wheel(control, up, right); });
      // A value from elsewhere (its menu, an assistive tool) goes by the rules too.
      QObject::connect(bar, &ScrollBarWidget::valueAsked, bar, [this, &control](int value) {
        model_.scrollTo(control, value);
        showValue(control); // what the rules did not take goes back
      });
      control.repeat = new QTimer(bar);
      control.repeat->setTimerType(Qt::PreciseTimer);
      QObject::connect(control.repeat, &QTimer::timeout, bar, [this, &control] {
        control.repeat->setInterval(control.repeatMs);
        model_.barRepeatDue(control);
      });
      break;
    }
    case ControlKind::Timer:
      QObject::connect(static_cast<FormTimer*>(object), &QTimer::timeout, object, [this, &control] {
        static_cast<FormTimer*>(control.object)->keepPace(control.timer->intervalMs);
        model_.timerDue(control); // under a test's held ticks the model delivers none: the test ticks them itself
      });
      break;
    default:
      break;
  }
}

bool QtForm::keyPressed(QtControl* target, const QKeyEvent& event) {
  const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  const bool backtab = event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier));
  if (plain && (backtab || event.key() == Qt::Key_Tab)) {
    focusReason_ = backtab ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    model_.tab(backtab);
    focusReason_ = Qt::OtherFocusReason;
    return true;
  }
  if (!target) return false;
  const Key key = coreKey(event);
  // The arrows move the focus within an option group as Tab and Shift+Tab would.
  focusReason_ = key == Key::Left || key == Key::Up ? Qt::BacktabFocusReason : Qt::TabFocusReason;
  const Qt::KeyboardModifiers held = event.modifiers();
  const KeyAction action = model_.key(*target, key, event.isAutoRepeat(),
                                      {(held & Qt::ControlModifier) != 0, (held & Qt::AltModifier) != 0, (held & Qt::MetaModifier) != 0});
  focusReason_ = Qt::OtherFocusReason;
  // A key that is no control's does not reach the widget: a toolkit's button would press itself at
  // Alt+Space.
  return action == KeyAction::System || rulesTook(action);
}

bool QtForm::keyReleased(QtControl& target, const QKeyEvent& event) {
  if (event.isAutoRepeat()) return coreKey(event) == Key::Space && target.keyHeld;
  return model_.keyReleased(target, coreKey(event));
}

} // namespace forms
