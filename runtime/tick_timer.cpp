#include "tick_timer.h"

#include <algorithm>

namespace forms {

TickTimer::TickTimer(int intervalMs, QObject* parent) : QTimer(parent) {
  setTimerType(Qt::PreciseTimer);
  setInterval(intervalMs);
  connect(this, &QTimer::timeout, this, &TickTimer::onTimeout);
}

void TickTimer::run() {
  if (isActive()) return;
  origin_ = std::chrono::steady_clock::now();
  ticked_ = 0;
  start();
}

int TickTimer::ticksAt(double elapsedMs, int intervalMs, long long& ticked) {
  const auto due = static_cast<long long>(elapsedMs / intervalMs + 0.5);
  if (due - ticked > kMostTicks) ticked = due - kMostTicks; // held up too long: the rest is let go
  const int ticks = static_cast<int>(std::max<long long>(due - ticked, 1));
  ticked += ticks;
  return ticks;
}

void TickTimer::onTimeout() {
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - origin_;
  // A handler may switch the timer off, or end the program, between two ticks.
  for (int tick = ticksAt(elapsed.count(), interval(), ticked_); tick > 0 && isActive(); --tick) emit ticked();
}

} // namespace forms
