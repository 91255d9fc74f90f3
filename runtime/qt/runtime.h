#pragma once

// The program as the Qt Widgets backend shows it: the message boxes, and the end of the program
// after a run-time error (the timers stopped, the error's box, the event loop left). The delivery
// of events, the clock and the test switches are the core's Program.

#include "runtime/core/program.h"
#include "runtime/forms_runtime.h"

#include <functional>
#include <string_view>
#include <vector>

class QWidget;

namespace forms {

class QtForm;

class QtRuntime : public Program {
 public:
  static QtRuntime& get();

  int showMessage(std::string_view prompt, int flags, std::string_view title) const;

  void attach(QtForm* form);
  void detach(QtForm* form);
  const std::vector<QtForm*>& forms() const { return forms_; }

  // Test switches: in place of the message boxes, and the held timers' clock, in milliseconds,
  // moved on by tests alone.
  std::function<int(std::string_view, int, std::string_view)> messageBox;
  long long heldClock = 0;

 protected:
  void end(const RuntimeError& error) override;
  void resetBackendForTests() override {
    messageBox = nullptr;
    heldClock = 0;
  }

 private:
  // The window a message box is modal over: the active one, else the program's first window (a
  // compositor may not have activated it, having no keyboard to give it).
  QWidget* messageParent() const;

  std::vector<QtForm*> forms_;
};

} // namespace forms
