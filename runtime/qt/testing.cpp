#include "testing.h"

#include "form_impl.h"
#include "label_widget.h"
#include "runtime_state.h"

#include <QWidget>

namespace forms::testing {

void reset() { Runtime::get().resetForTests(); }

void setClock(std::function<float()> secondsSinceMidnight) { Runtime::get().clock = std::move(secondsSinceMidnight); }

void setClockSources(std::function<double()> wall, std::function<double()> steady) {
  Runtime::get().clock = nullptr;
  Runtime::get().timeOfDay.setSources(std::move(wall), std::move(steady));
}

void setMessageBox(std::function<int(std::string_view, int, std::string_view)> box) {
  Runtime::get().messageBox = std::move(box);
}

void setErrorReport(std::function<void(std::string_view)> report) { Runtime::get().errorReport = std::move(report); }

void failPropertyStep(long n) {
  Runtime::get().stepCount = 0;
  Runtime::get().failingStep = n;
}

long propertyStepsSince() { return Runtime::get().stepCount; }

std::optional<int> exitStatus() { return Runtime::get().exitStatus(); }

void load(Form& form) { form.impl().load(); }

void show(Form& form) { form.impl().show(); }

void holdTicks(bool held) { Runtime::get().ticksHeld = held; }

bool fireTick(Form& form, std::string_view timer) { return form.impl().fireTick(timer); }

std::vector<HeldTick> advanceTimers(long long ms) {
  Runtime& runtime = Runtime::get();
  const long long until = runtime.heldClock + ms;
  std::vector<HeldTick> ticks;
  for (;;) {
    FormImpl* owner = nullptr;
    ControlState* next = nullptr;
    for (FormImpl* form : runtime.forms())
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
  const QtControl* control = form.impl().control(timer);
  return control && control->kind == ControlKind::Timer && control->running;
}

bool repeatHeldBar(Form& form) { return form.impl().model().repeatHeldBar(); }

std::string heldBar(Form& form, std::string_view bar) {
  const QtControl* control = form.impl().control(bar);
  if (!control || control->kind != ControlKind::VScrollBar) return {};
  return std::to_string(control->barHalf) + (control->barAway ? " away" : "");
}

void countClicks(Form& form, std::string_view control, int& count) {
  QtControl* clicked = form.impl().control(control);
  if (!clicked) return;
  clicked->click = [&count, handler = std::move(clicked->click)] {
    ++count;
    if (handler) handler();
  };
}

int timerInterval(Form& form, std::string_view timer) {
  const QtControl* control = form.impl().control(timer);
  return control && control->kind == ControlKind::Timer ? control->timer->intervalMs : -1;
}

QWidget* window(Form& form) { return form.impl().window(); }

QObject* object(Form& form, std::string_view control) { return form.impl().object(control); }

QWidget* widget(Form& form, std::string_view control) { return qobject_cast<QWidget*>(object(form, control)); }

QStringList captionLines(Form& form, std::string_view label) {
  auto* widget = qobject_cast<LabelWidget*>(object(form, label));
  return widget ? widget->lines() : QStringList();
}

} // namespace forms::testing
