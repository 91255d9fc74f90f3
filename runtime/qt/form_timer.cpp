/*
 * Starts a timer on the toolkit's clock and the held one together.
 */
#include "form_timer.h"

#include "runtime_state.h"

namespace forms {

// An interval of 0 gives the schedule 1 ms, while the toolkit's timer keeps 0.
FormTimer::FormTimer(int intervalMs, QObject* parent) : QTimer(parent), schedule_(intervalMs > 0 ? intervalMs : 1) {
  setTimerType(Qt::PreciseTimer);
  setInterval(intervalMs);
}

void FormTimer::startInterval() {
  start();
  schedule_.start(static_cast<double>(Runtime::get().heldClock));
}

void FormTimer::ticked() { schedule_.ticked(static_cast<double>(Runtime::get().heldClock)); }

} // namespace forms
