// The desktop's and the Windows program's guard of a handler: a C++ try (program.h says why the
// page has its own).

#include "runtime/core/program.h"

namespace forms {

void runGuarded(Program& program, const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    program.failed();
  }
}

} // namespace forms
