#pragma once

// The services that all windows of the program share: the clock, the message boxes, the delivery
// of events to handlers, the end of the program after a run-time error, and the switches that tests
// turn to drive them.

#include "runtime/forms_runtime.h"
#include "runtime/core/time_of_day.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QWidget;

namespace forms {

class FormImpl;

class Runtime {
 public:
  static Runtime& get();

  float secondsSinceMidnight();
  int showMessage(std::string_view prompt, int flags, std::string_view title) const;

  // Runs one handler to completion. A run-time error ends it there and ends the program; after
  // that no handler runs any more.
  void deliver(const std::function<void()>& handler);
  std::optional<int> exitStatus() const { return exitStatus_; }

  // Called at the start of every property step: counts it and fails it when a test asked for that.
  bool nextStepFails();

  void attach(FormImpl* form);
  void detach(FormImpl* form);
  const std::vector<FormImpl*>& forms() const { return forms_; }

  // Test switches; empty functions and a zero step number mean the real behaviour.
  std::function<float()> clock; // in place of the time of day
  TimeOfDay timeOfDay;          // its wall and steady sources can be set
  std::function<int(std::string_view, int, std::string_view)> messageBox;
  std::function<void(std::string_view)> errorReport;
  long failingStep = 0;
  long stepCount = 0;
  bool ticksHeld = false; // the event loop's timeouts are dropped; only fireTick delivers ticks
  long long heldClock = 0; // milliseconds on the held timers' clock, moved on by tests alone
  void resetForTests();

 private:
  void end(const RuntimeError& error);
  // The window a message box is modal over: the active one, else the program's first window (a
  // compositor may not have activated it, having no keyboard to give it).
  QWidget* messageParent() const;

  std::optional<int> exitStatus_;
  std::vector<FormImpl*> forms_;
};

} // namespace forms
