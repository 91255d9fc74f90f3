#include "runtime/qt/testing.h"

#include "runtime/qt/label_widget.h"
#include "runtime/qt/qt_form.h"
#include "runtime/qt/runtime.h"

#include <QWidget>

namespace forms::testing {

void reset() { QtRuntime::get().resetForTests(); }

void setClock(std::function<float()> secondsSinceMidnight) { QtRuntime::get().clock = std::move(secondsSinceMidnight); }

void setClockSources(std::function<double()> wall, std::function<double()> steady) {
  QtRuntime::get().clock = nullptr;
  QtRuntime::get().timeOfDay.setSources(std::move(wall), std::move(steady));
}

void setMessageBox(std::function<int(std::string_view, int, std::string_view)> box) {
  QtRuntime::get().messageBox = std::move(box);
}

void setErrorReport(std::function<void(std::string_view)> report) { QtRuntime::get().errorReport = std::move(report); }

void failPropertyStep(long n) {
  QtRuntime::get().stepCount = 0;
  QtRuntime::get().failingStep = n;
}

long propertyStepsSince() { return QtRuntime::get().stepCount; }

std::optional<int> exitStatus() { return QtRuntime::get().exitStatus(); }

void load(Form& form) { qtForm(form).load(); }

void show(Form& form) { qtForm(form).show(); }

void holdTicks(bool held) { QtRuntime::get().ticksHeld = held; }

bool fireTick(Form& form, std::string_view timer) { return qtForm(form).fireTick(timer); }

std::vector<HeldTick> advanceTimers(long long ms) {
  QtRuntime& runtime = QtRuntime::get();
  const long long until = runtime.heldClock + ms;
  std::vector<HeldTick> ticks;
  for (;;) {
    QtForm* owner = nullptr;
    ControlState* next = nullptr;
    for (QtForm* form : runtime.forms())
      for (const auto& timer : form->model().all())
        if (timer->kind == ControlKind::Timer && timer->running && timer->schedule.due() <= static_cast<double>(until) &&
            (!next || timer->schedule.due() < next->schedule.due())) {
          owner = form;
          next = timer.get();
        }
    if (!next || runtime.exitStatus()) break;
    runtime.heldClock = static_cast<long long>(next->schedule.due());
    // Before the handler, which may switch the timer off and on again; a timer of no interval
    // ticks once a millisecond here.
    if (next->schedule.ticked(static_cast<double>(runtime.heldClock)) <= static_cast<double>(runtime.heldClock)) {
      next->schedule = TickSchedule(1);
      next->schedule.start(static_cast<double>(runtime.heldClock));
    }
    owner->fireTick(next->name);
    ticks.push_back({std::string(next->name), runtime.heldClock});
  }
  runtime.heldClock = until;
  return ticks;
}

bool timerEnabled(Form& form, std::string_view timer) {
  const QtControl* control = qtForm(form).control(timer);
  return control && control->kind == ControlKind::Timer && control->running;
}

bool repeatHeldBar(Form& form) { return qtForm(form).model().repeatHeldBar(); }

std::string heldBar(Form& form, std::string_view bar) {
  const QtControl* control = qtForm(form).control(bar);
  if (!control || control->kind != ControlKind::VScrollBar) return {};
  return std::to_string(control->barHalf) + (control->barAway ? " away" : "");
}

void countClicks(Form& form, std::string_view control, int& count) {
  QtControl* clicked = qtForm(form).control(control);
  if (!clicked) return;
  clicked->click = [&count, handler = std::move(clicked->click)] {
    ++count;
    if (handler) handler();
  };
}

int timerInterval(Form& form, std::string_view timer) {
  const QtControl* control = qtForm(form).control(timer);
  return control && control->kind == ControlKind::Timer ? control->timer->intervalMs : -1;
}

QWidget* window(Form& form) { return qtForm(form).window(); }

QObject* object(Form& form, std::string_view control) { return qtForm(form).object(control); }

QWidget* widget(Form& form, std::string_view control) { return qobject_cast<QWidget*>(object(form, control)); }

QStringList captionLines(Form& form, std::string_view label) {
  auto* widget = qobject_cast<LabelWidget*>(object(form, label));
  return widget ? widget->lines() : QStringList();
}

} // namespace forms::testing
