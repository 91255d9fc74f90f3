#pragma once

#include <QTimer>

namespace forms {

// The toolkit's timer of a timer control: precise, armed by the control's schedule (FormModel), its
// first tick after the time asked and then one every interval.
class FormTimer : public QTimer {
  Q_OBJECT

 public:
  explicit FormTimer(QObject* parent);

  void arm(double firstMs);
  // At a tick: the next ones an interval apart.
  void keepPace(int intervalMs) {
    if (interval() != intervalMs) setInterval(intervalMs);
  }
};

} // namespace forms
