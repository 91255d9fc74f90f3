#include "form_timer.h"

#include "runtime_state.h"

namespace forms {

FormTimer::FormTimer(int intervalMs, QObject* parent) : QTimer(parent) {
  setTimerType(Qt::PreciseTimer);
  setInterval(intervalMs);
}

void FormTimer::switchOn() {
  if (isActive()) return; // running: the next tick comes when it was due
  start();
  nextTick_ = Runtime::get().heldClock + period();
}

} // namespace forms
