#pragma once

#include <QTimer>

#include <chrono>

namespace forms {

// The timer of a form: precise, and it makes up for the intervals that it was held up over. At
// each of its timeouts it ticks once for every interval that has passed since it was switched on
// and has not been ticked yet, up to kMostTicks at once, so that on a busy machine a falling ball
// keeps its pace instead of losing steps. After a longer hold-up (the machine suspended) it lets
// the rest go.
class TickTimer : public QTimer {
  Q_OBJECT

 public:
  static constexpr int kMostTicks = 5;

  TickTimer(int intervalMs, QObject* parent);

  // Switches the timer on; one that is on already keeps its pace.
  void run();

  // The ticks that a timeout delivers `elapsedMs` after the switch-on, when `ticked` have been
  // delivered since: one for every interval passed by then (half an interval either way), at
  // least one, at most kMostTicks; `ticked` counts them, and also those let go.
  static int ticksAt(double elapsedMs, int intervalMs, long long& ticked);

 signals:
  void ticked();

 private:
  void onTimeout();

  std::chrono::steady_clock::time_point origin_;
  long long ticked_ = 0; // ticks since the timer was switched on
};

} // namespace forms
