#include "program.h"

namespace forms {

void Program::deliver(const std::function<void()>& handler) {
  if (exitStatus_) return;
  try {
    handler();
  } catch (const RuntimeError& error) {
    exitStatus_ = 1;
    end(error);
  }
}

void Program::resetForTests() {
  clock = nullptr;
  timeOfDay.setSources(nullptr, nullptr);
  errorReport = nullptr;
  failingStep = 0;
  stepCount = 0;
  ticksHeld = false;
  exitStatus_.reset();
  resetBackendForTests();
}

float SecondsSinceMidnight() { return Program::current().secondsSinceMidnight(); }

} // namespace forms
