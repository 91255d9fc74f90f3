// Floating-point arithmetic of handlers, each followed by the status check. The operands and the
// result pass through volatile variables so that the compiler cannot move the operation past the
// test of the status flags.

#include "runtime/forms_runtime.h"

#include <cfenv>

namespace forms {
namespace {

void checkFloatingPointStatus() {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised == 0) return;
  const char* what = (raised & FE_INVALID)     ? "недопустимая операция"
                     : (raised & FE_DIVBYZERO) ? "деление на ноль"
                                               : "переполнение";
  throw RuntimeError(std::string("Ошибка вычислений с плавающей точкой: ") + what + ".");
}

template <class Number>
Number checkedSum(Number a, Number b) {
  volatile Number left = a;
  volatile Number right = b;
  volatile Number sum = left + right;
  checkFloatingPointStatus();
  return sum;
}

} // namespace

float AddChecked(float a, float b) { return checkedSum(a, b); }

double AddChecked(double a, double b) { return checkedSum(a, b); }

double SubtractChecked(double a, double b) {
  volatile double left = a;
  volatile double right = b;
  volatile double difference = left - right;
  checkFloatingPointStatus();
  return difference;
}

} // namespace forms
