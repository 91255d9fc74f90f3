#pragma once

// The stopwatch of a bench window as a student sees it run, on a steady clock: when the start step
// wrote the start time, and every text the display showed with the moment it showed it.

#include <QElapsedTimer>
#include <QObject>

#include <vector>

class BenchFixture;

class StopwatchSamples {
 public:
  struct Sample {
    qint64 ms;    // on the steady clock
    double shown; // the display's text as a number; -1 when it is none
  };

  explicit StopwatchSamples(BenchFixture& bench); // the steady clock starts here

  qint64 now() const { return clock_.elapsed(); }
  qint64 startedMs() const { return started_; } // -1 before the start step
  const std::vector<Sample>& displays() const { return displays_; }
  double secondsSinceStart(const Sample& sample) const { return (sample.ms - started_) / 1000.0; }

 private:
  QObject context_; // the recording ends with this object
  QElapsedTimer clock_;
  qint64 started_ = -1;
  std::vector<Sample> displays_;
};
