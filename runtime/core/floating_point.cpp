// Floating-point arithmetic of handlers, each followed by the status check. The operands and the
// result pass through volatile variables so that the compiler cannot move the operation past the
// test of the status flags.

#include "runtime/core/floating_point_status.h"
#include "runtime/forms_runtime.h"

#include <cmath>

namespace forms {
namespace {

[[noreturn]] void fail(const char* what) {
  throw RuntimeError(std::string("Ошибка вычислений с плавающей точкой: ") + what + ".");
}

#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
void checkFloatingPointStatus() {
  const int raised = floatingPointStatus(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised == 0) return;
  fail((raised & FE_INVALID) ? "недопустимая операция" : (raised & FE_DIVBYZERO) ? "деление на ноль" : "переполнение");
}
#else
void checkFloatingPointStatus() {}
#endif

// Where the machine keeps no status flags (WebAssembly), the operation's own result tells what its
// flags would: an addition or subtraction is invalid when it makes a NaN of operands that are none
// (infinities of opposite signs), and overflows when it makes an infinity of finite operands. Where
// it keeps them, they have told this already.
template <class Number>
void checkResult(Number a, Number b, Number result) {
  if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) fail("недопустимая операция");
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) fail("переполнение");
}

template <class Number>
Number checkedSum(Number a, Number b) {
  volatile Number left = a;
  volatile Number right = b;
  volatile Number sum = left + right;
  checkFloatingPointStatus();
  checkResult<Number>(a, b, sum);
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
  checkResult<double>(a, -b, difference);
  return difference;
}

} // namespace forms
