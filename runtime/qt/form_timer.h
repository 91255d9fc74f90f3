#pragma once

#include "runtime/core/timer_rules.h"

#include <QTimer>

namespace forms {

// A timer control: a precise toolkit timer that ticks every interval from the moment it starts.
// Whether a switch starts it, stops it or keeps its phase is the core's rule (timerSwitch).
//
// The timer also keeps its phase on the held timers' clock, a count of milliseconds that only a test
// moves on while the toolkit's own ticks are held (testing::advanceTimers).
class FormTimer : public QTimer {
  Q_OBJECT

 public:
  FormTimer(int intervalMs, QObject* parent);

  // Starts the interval anew, on the toolkit's clock and on the held timers' clock.
  void startInterval();

  // On the held timers' clock: when the next tick is due, and the step past it once it is delivered.
  long long nextTick() const { return static_cast<long long>(schedule_.due()); }
  void ticked();

 private:
  TickSchedule schedule_;
};

} // namespace forms
