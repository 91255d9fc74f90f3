#pragma once

// The program as the browser backend shows it: the notice a modal dialog of the page, and the end
// after a run-time error (the timers stopped, the error's dialog, the controls inert, the end said
// on the page, the page's state "stopped"), also when memory runs out. The delivery of events, the
// clock and the test switches are the core's Program.

#include "runtime/core/program.h"

#include <vector>

namespace forms {

class WebForm;

class WebRuntime : public Program {
 public:
  static WebRuntime& get();
  // An allocation outside operator new (the page's copy of a text) failed: as operator new fails.
  [[noreturn]] static void memoryRanOut();

  void attach(WebForm* form) { forms_.push_back(form); }
  void detach(WebForm* form);

 protected:
  void end(const RuntimeError& error) override;

 private:
  WebRuntime(); // keeps back the memory that the end of a program out of memory needs

  std::vector<WebForm*> forms_;
};

} // namespace forms
