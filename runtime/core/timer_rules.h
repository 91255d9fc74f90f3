#pragma once

// The rules of a timer, for every backend. Switching a running timer on again keeps its phase: only
// a stopped timer starts its interval anew. A tick is due an interval after the one before, so the
// ticks keep their pace; a tick held up by more than a whole interval (a busy machine) is not made
// up: the next is due an interval after it ran.

namespace forms {

enum class TimerSwitch { Start, Stop, Keep };

constexpr TimerSwitch timerSwitch(bool running, bool enable) {
  if (!enable) return TimerSwitch::Stop;
  return running ? TimerSwitch::Keep : TimerSwitch::Start;
}

// When the ticks of a running timer are due, in milliseconds of a steady clock.
class TickSchedule {
 public:
  explicit TickSchedule(double intervalMs) : interval_(intervalMs) {}

  void start(double now) { due_ = now + interval_; }
  double due() const { return due_; }
  // A tick ran at `now`: when the next one is due.
  double ticked(double now) {
    due_ += interval_;
    if (due_ < now) due_ = now + interval_;
    return due_;
  }

 private:
  double interval_;
  double due_ = 0;
};

} // namespace forms
