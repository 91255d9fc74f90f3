#pragma once

// What a running program keeps besides its windows, the same in every backend: events are delivered
// one at a time, each handler to completion; a run-time error ends its handler at the failing step,
// is reported, and ends the program (running out of memory too) with status 1, after which no handler runs. Property steps are
// counted, so that a test can make the n-th one fail. The time of day moves with a steady clock
// within the run. A backend derives from it and shows the end: it stops the timers, reports the
// error to the user and leaves its event loop.

#include "runtime/core/time_of_day.h"
#include "runtime/forms_runtime.h"

#include <functional>
#include <optional>

namespace forms {

// The report of a handler that ran out of memory.
constexpr auto kOutOfMemory = "Ошибка выполнения: недостаточно памяти.";

class Program {
 public:
  Program();
  virtual ~Program() = default;

  // The program's own, one per backend.
  static Program& current();

  // Runs one handler to completion; a run-time error ends it there and ends the program.
  void deliver(const std::function<void()>& handler);
  std::optional<int> exitStatus() const { return exitStatus_; }
  // Memory ran out outside a handler (a backend's own step of an event): the same end.
  void outOfMemory();

  // Called at the start of every property step: counts it and says whether it is to fail.
  bool nextStepFails() { return ++stepCount == failingStep; }

  float secondsSinceMidnight() { return clock ? clock() : timeOfDay.secondsSinceMidnight(); }

  // Test switches; empty functions and a zero step number mean the real behaviour.
  std::function<float()> clock; // in place of the time of day
  TimeOfDay timeOfDay;          // its wall and steady sources can be set
  std::function<void(std::string_view)> errorReport; // in place of the backend's report
  long failingStep = 0;
  long stepCount = 0;
  bool ticksHeld = false; // the timers' own ticks are dropped; only a test's single ticks are delivered
  void resetForTests();

 protected:
  // The backend's part of the end: stop the timers, report (unless errorReport is set), leave the loop.
  virtual void end(const RuntimeError& error) = 0;
  virtual void resetBackendForTests() {}

 private:
  std::optional<int> exitStatus_;
  const RuntimeError outOfMemory_; // made at the start: its report needs no memory at the end
};

} // namespace forms
