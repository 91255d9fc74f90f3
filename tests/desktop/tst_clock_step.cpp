// The bench on a real X server, its wall clock stepped during a run for this process alone: back
// one second, forward five minutes, back an hour as at the end of summer time. The display keeps
// showing the time that really passed. Run by tests/desktop/clock-step, which preloads libfaketime with the
// monotonic clock left alone and the wall clock's offset read from a file at every reading.

#include "bench_fixture.h"
#include "stopwatch_samples.h"
#include "real_events.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <cmath>
#include <ctime>
#include <vector>

namespace {

// How far the wall clock is ahead of the monotonic clock; a step of the wall clock changes it.
double wallAhead() {
  timespec wall{};
  timespec steady{};
  clock_gettime(CLOCK_REALTIME, &wall);
  clock_gettime(CLOCK_MONOTONIC, &steady);
  return double(wall.tv_sec - steady.tv_sec) + (wall.tv_nsec - steady.tv_nsec) / 1e9;
}

// Sets libfaketime's offset of the wall clock from the real one, in whole seconds.
bool setWallOffset(int seconds) {
  QFile file(qEnvironmentVariable("FAKETIME_TIMESTAMP_FILE"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(QStringLiteral("%1%2\n").arg(seconds < 0 ? "" : "+").arg(seconds).toLatin1()) > 0;
}

} // namespace

class ClockStep : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void displayStaysTrue();
};

void ClockStep::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  QVERIFY2(!qEnvironmentVariableIsEmpty("FAKETIME_TIMESTAMP_FILE"), "run me through tests/desktop/clock-step");
  QVERIFY(setWallOffset(0));
}

void ClockStep::displayStaysTrue() {
  BenchFixture bench;
  forms::testing::setClock(nullptr); // the runtime's own time of day, from the real clocks
  forms::testing::holdTicks(false);  // and the real timers
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window(), kPatience));

  // On the monotonic clock, which the preloaded library leaves alone.
  const StopwatchSamples stopwatch(bench);
  const std::vector<StopwatchSamples::Sample>& display = stopwatch.displays();
  QVERIFY2(xClick(bench.widget("Command1")), "xdotool could not click");
  QVERIFY(runUntil([&] { return stopwatch.startedMs() >= 0; }, kPatience));

  // Offsets from the real wall clock: each step is the difference to the one before.
  const int offsets[] = {-1, 299, -3301};
  int offset = 0;
  for (const int next : offsets) {
    const std::size_t before = display.size();
    QVERIFY2(runUntil([&] { return display.size() >= before + 5; }, kPatience), "the stopwatch did not tick");
    const double ahead = wallAhead();
    QVERIFY(setWallOffset(next));
    const double step = wallAhead() - ahead;
    QVERIFY2(std::abs(step - (next - offset)) < 0.05, qPrintable(QStringLiteral("the wall clock stepped by %1 s").arg(step)));
    qInfo("wall clock stepped by %+.0f s at %.2f s into the run", step, (stopwatch.now() - stopwatch.startedMs()) / 1000.0);
    offset = next;
  }
  const std::size_t before = display.size();
  QVERIFY2(runUntil([&] { return display.size() >= before + 5; }, kPatience), "the stopwatch did not tick");
  QVERIFY2(xClick(bench.widget("Command2")), "xdotool could not click");
  QVERIFY(runUntil([&] { return bench.timersOff(); }, kPatience));

  double worst = 0;
  for (const StopwatchSamples::Sample& sample : display) {
    const double passed = stopwatch.secondsSinceStart(sample);
    worst = std::max(worst, std::abs(sample.shown - passed));
    QVERIFY2(std::abs(sample.shown - passed) <= 0.1,
             qPrintable(QStringLiteral("display %1 s at %2 s").arg(sample.shown).arg(passed)));
  }
  qInfo("%zu ticks over %.2f s, display at most %.3f s off the monotonic clock", display.size(),
        stopwatch.secondsSinceStart(display.back()), worst);
  QVERIFY(setWallOffset(0));
}

QTEST_MAIN(ClockStep)
#include "tst_clock_step.moc"
