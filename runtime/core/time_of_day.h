#pragma once

// The time of day as the program sees it within one run: the wall clock's local time of day, read
// once at the first reading, and from then on moved by the steady clock, wrapping at midnight. A
// wall clock stepped during the run (by a time service, or at the end of summer time) leaves the
// times elapsed between two readings true.

#include <functional>

namespace forms {

// Seconds of the system's steady clock, from any origin.
double steadyClockSeconds();

class TimeOfDay {
 public:
  // Seconds since midnight, in [0, 86400).
  float secondsSinceMidnight();

  // Sources in place of the wall clock (seconds since local midnight) and of the steady clock
  // (seconds from any origin); an empty function means the real one. The next reading anchors anew.
  void setSources(std::function<double()> wall, std::function<double()> steady);

 private:
  std::function<double()> wall_;
  std::function<double()> steady_;
  bool anchored_ = false;
  double wallAtAnchor_ = 0;
  double steadyAtAnchor_ = 0;
};

} // namespace forms
