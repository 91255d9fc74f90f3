#pragma once

// The floating-point status flags, cleared and tested. mingw-w64's <cfenv> asks the processor
// whether it has SSE (CPUID) at every call, which a virtual machine traps, at some microseconds a
// call and several calls a tick; x86-64 always has SSE, so there its two status words, the x87
// unit's and SSE's, are cleared and read directly. The exception bits are the same in both, and
// the same as <cfenv>'s FE_ values there.

#include <cfenv>

#if defined(__MINGW32__) && defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace forms {

inline void clearFloatingPointStatus() {
#if defined(__MINGW32__) && defined(__x86_64__)
  __asm__ __volatile__("fnclex");
  _mm_setcsr(_mm_getcsr() & ~static_cast<unsigned>(FE_ALL_EXCEPT));
#else
  std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

inline int floatingPointStatus(int flags) {
#if defined(__MINGW32__) && defined(__x86_64__)
  unsigned short x87 = 0;
  __asm__ __volatile__("fnstsw %0" : "=m"(x87));
  return static_cast<int>((x87 | _mm_getcsr()) & static_cast<unsigned>(flags & FE_ALL_EXCEPT));
#else
  return std::fetestexcept(flags);
#endif
}

} // namespace forms
