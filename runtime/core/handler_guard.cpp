#include "program.h"

namespace forms {

void runGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    Program::current().failed();
  }
}

} // namespace forms
