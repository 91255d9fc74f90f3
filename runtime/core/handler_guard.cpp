#include "program.h"

namespace forms {

void runGuarded(Program& program, const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    program.failed();
  }
}

} // namespace forms
