#pragma once

#include <QTimer>

namespace forms {

// A timer control: a precise toolkit timer that ticks every interval from the moment it is switched
// on. Switching it on again while it runs keeps that phase (a second press of a start button holds
// the next tick back by nothing); switching it off forgets it.
//
// The timer also keeps its phase on the held timers' clock, a count of milliseconds that only a test
// moves on while the toolkit's own ticks are held (testing::advanceTimers).
class FormTimer : public QTimer {
  Q_OBJECT

 public:
  FormTimer(int intervalMs, QObject* parent);

  void switchOn();
  void switchOff() { stop(); }

  // On the held timers' clock: when the next tick is due, and the step past it once it is delivered.
  long long nextTick() const { return nextTick_; }
  void ticked() { nextTick_ += period(); }

 private:
  long long period() const { return interval() > 0 ? interval() : 1; }

  long long nextTick_ = 0;
};

} // namespace forms
