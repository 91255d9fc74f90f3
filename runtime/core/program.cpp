#include "runtime/core/program.h"

#include <new>

namespace forms {

void Program::deliver(const std::function<void()>& handler) {
  if (exitStatus_) return;
  try {
    handler();
  } catch (const RuntimeError& error) {
    exitStatus_ = 1;
    end(error);
  } catch (const std::bad_alloc&) {
    // Running out of memory is a run-time error like any other: the handler's own objects are
    // freed as the exception leaves it, and the program ends with its report.
    outOfMemory();
  }
}

Program::Program() : outOfMemory_(kOutOfMemory) {}

void Program::outOfMemory() {
  if (exitStatus_) return;
  exitStatus_ = 1;
  end(outOfMemory_);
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
