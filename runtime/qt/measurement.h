#pragma once

// A measurement hook for the performance runs (perf/run), off unless the environment variable
// FORMS_MEASURE names a file. From the first timer tick on it counts the ticks of each timer and
// the area of every repaint of the window, and writes the figures to that file when the event loop
// ends. It only watches (an extra connection to each timer's tick and an event filter): the window
// behaves as it does without it.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QRegion>
#include <QString>

#include <memory>
#include <vector>

class QTimer;
class QWidget;

namespace forms {

class QtForm;

class Measurement : public QObject {
 public:
  // The hook when FORMS_MEASURE is set, otherwise nothing.
  static std::unique_ptr<Measurement> fromEnvironment(QtForm& form);
  ~Measurement() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Ticks {
    QString timer;
    long count = 0;
    double firstMs = 0;
    double lastMs = 0;
  };
  struct Painted {
    long events = 0;
    long long area = 0;
  };

  Measurement(QtForm& form, QString path);
  void tick(Ticks& ticks);
  void endFrame();

  QString path_;
  QWidget* window_;
  QElapsedTimer clock_;
  bool counting_ = false; // from the first tick on
  std::vector<std::unique_ptr<Ticks>> ticks_;
  QRegion frame_;         // the window's pixels repainted since the last update request
  long frames_ = 0;
  long long frameArea_ = 0;
  long long largestFrame_ = 0;
  QHash<QString, Painted> painted_; // by control
};

} // namespace forms
