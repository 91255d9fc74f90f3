/*
 * Passes the tests' switches on to the one Runtime and to the form behind a Form. The switches set
 * fields of the Runtime that stay in force until set again or reset() is called; the calls on a
 * form go through impl(), and the lookups of a timer, widget or label build on object(). Only
 * advanceTimers has a course of its own: it plays the ticks that fall due on the runtime's held
 * clock.
 */
#include "testing.h"

#include "form_impl.h"
#include "form_timer.h"
#include "label_widget.h"
#include "runtime_state.h"

#include <QTimer>
#include <QWidget>

namespace forms::testing {

void reset() { Runtime::get().resetForTests(); }

void setClock(std::function<float()> secondsSinceMidnight) { Runtime::get().clock = std::move(secondsSinceMidnight); }

void setClockSources(std::function<double()> wall, std::function<double()> steady) {
  // Emptied first, so that a clock set by setClock no longer stands in front of the runtime's own
  // time of day.
  Runtime::get().clock = nullptr;
  Runtime::get().timeOfDay.setSources(std::move(wall), std::move(steady));
}

void setMessageBox(std::function<int(std::string_view, int, std::string_view)> box) {
  Runtime::get().messageBox = std::move(box);
}

void setErrorReport(std::function<void(std::string_view)> report) { Runtime::get().errorReport = std::move(report); }

void failPropertyStep(long n) {
  // The count starts anew with the switch, so that n counts from this call.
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
  // The search starts afresh for each tick, because a handler may switch timers on or off. Timers
  // of 30 and 50 ms switched on at 0 tick, for ms = 100, at 30, 50, 60, 90 and 100.
  for (;;) {
    FormImpl* owner = nullptr;
    FormTimer* next = nullptr;
    for (FormImpl* form : runtime.forms())
      for (FormTimer* timer : form->window()->findChildren<FormTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (timer->isActive() && timer->nextTick() <= until && (!next || timer->nextTick() < next->nextTick())) {
          owner = form;
          next = timer;
        }
    if (!next || runtime.exitStatus()) break;
    runtime.heldClock = next->nextTick();
    next->ticked(); // before the handler, which may switch the timer off and on again
    const std::string name = next->objectName().toStdString();
    owner->fireTick(name);
    ticks.push_back({name, runtime.heldClock});
  }
  // Moved on even when nothing was due, so that short advances add up: two of 15 ms reach a tick
  // due at 30.
  runtime.heldClock = until;
  return ticks;
}

bool timerEnabled(Form& form, std::string_view timer) {
  auto* qtimer = qobject_cast<QTimer*>(object(form, timer));
  return qtimer && qtimer->isActive();
}

int timerInterval(Form& form, std::string_view timer) {
  auto* qtimer = qobject_cast<QTimer*>(object(form, timer));
  // -1 tells a name that is no timer from a timer with an interval of 0.
  return qtimer ? qtimer->interval() : -1;
}

QWidget* window(Form& form) { return form.impl().window(); }

QObject* object(Form& form, std::string_view control) { return form.impl().object(control); }

QWidget* widget(Form& form, std::string_view control) { return qobject_cast<QWidget*>(object(form, control)); }

QStringList captionLines(Form& form, std::string_view label) {
  auto* widget = qobject_cast<LabelWidget*>(object(form, label));
  return widget ? widget->lines() : QStringList();
}

} // namespace forms::testing
