#include "runtime/qt/form_timer.h"

#include <algorithm>
#include <cmath>

namespace forms {

FormTimer::FormTimer(QObject* parent) : QTimer(parent) { setTimerType(Qt::PreciseTimer); }

void FormTimer::arm(double firstMs) { start(static_cast<int>(std::max(0.0, std::round(firstMs)))); }

} // namespace forms
