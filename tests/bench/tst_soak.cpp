// A long day at the bench: hours of simulated running from eleven at night, across midnight, with
// the ticks fired at their nominal rates by the test's clock and runs started, stopped, resumed and
// reset. The display never goes negative and always shows the time that really passed, and the
// memory in use does not grow.
//
// STOKES_SOAK_HOURS sets the simulated hours (25 by default).

#include "bench_fixture.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false; // the sanitizer's allocator keeps freed memory aside
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

namespace {

long residentBytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

long heapBytes() { return long(mallinfo2().uordblks); }

void click(BenchFixture& bench, const char* button) { QTest::mouseClick(bench.widget(button), Qt::LeftButton); }

} // namespace

class Soak : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void aLongDayAcrossMidnight();
};

void Soak::aLongDayAcrossMidnight() {
  const char* setting = std::getenv("STOKES_SOAK_HOURS");
  const double hours = setting && *setting ? std::atof(setting) : 25.0;
  BenchFixture bench;
  forms::testing::show(bench.form());
  std::mt19937 random(25);

  // The clock in hundredths of a second since the start of the soak, which begins at 23:00.
  constexpr long kStart = 23L * 3600 * 100;
  const long end = kStart + long(hours * 3600 * 100);
  long hundredths = kStart;
  auto setClock = [&] { bench.now = float(double(hundredths % (86400L * 100)) / 100.0); };

  long runs = 0, stopwatchTicks = 0, fallTicks = 0, midnights = 0;
  long residentAtStart = 0, heapAtStart = 0;
  long startedAt = -1; // hundredths at the last start, while running
  double worstError = 0;

  while (hundredths < end) {
    if (residentAtStart == 0 && hundredths - kStart >= 3600 * 100) { // after an hour of warming up
      QCoreApplication::sendPostedEvents();
      residentAtStart = residentBytes();
      heapAtStart = heapBytes();
    }
    // One run: maybe a temperature, start, a fall of 5 s to 4 min, stop; then resume or reset.
    if (bench.visibleOptions() == "1234" && random() % 2) QTest::mouseClick(bench.option(1 + random() % 4), Qt::LeftButton);
    if (random() % 10 == 0) mouseDoubleClick(bench.widget("Label9"));
    setClock();
    click(bench, "Command1");
    startedAt = hundredths;
    ++runs;
    const long length = 500 + long(random() % 24000);
    for (long i = 1; i <= length && hundredths < end; ++i) {
      ++hundredths;
      if (hundredths % (86400L * 100) == 0) ++midnights;
      setClock();
      bench.tick("Timer2");
      ++fallTicks;
      if (i % 10 != 0) continue;
      bench.tick("Timer1");
      ++stopwatchTicks;
      const auto shown = forms::TextToDouble(bench.text("Tim"));
      const double passed = double(hundredths - startedAt) / 100.0;
      QVERIFY2(shown && *shown >= 0, bench.text("Tim").c_str());
      worstError = std::max(worstError, std::abs(*shown - passed));
      if (std::abs(*shown - passed) > 0.01)
        QFAIL(qPrintable(QStringLiteral("display %1 after %2 s of a run, at %3").arg(*shown).arg(passed).arg(bench.now)));
      if (i % 1000 == 0) QCoreApplication::sendPostedEvents(); // the repaints that the event loop would do
    }
    click(bench, "Command2");
    QVERIFY(bench.timersOff());
    hundredths += 100 * long(random() % 60); // the student reads the time and notes it down
    if (random() % 4 != 0) click(bench, "Command3");
    QVERIFY(!forms::testing::exitStatus());
  }
  QCoreApplication::sendPostedEvents();
  const long residentGrowth = residentBytes() - residentAtStart;
  const long heapGrowth = heapBytes() - heapAtStart;
  qInfo("%.1f hours: %ld runs, %ld fall ticks, %ld stopwatch ticks, %ld midnights; display within %.4f s of the "
        "time passed; after the first hour resident memory grew by %ld bytes, the heap in use by %ld bytes",
        hours, runs, fallTicks, stopwatchTicks, midnights, worstError, residentGrowth, heapGrowth);
  QVERIFY(hours < 2 || midnights >= 1);
  if (kMemoryIsMeasurable && residentAtStart != 0) {
    QVERIFY2(residentGrowth <= 1 << 20, qPrintable(QString::number(residentGrowth)));
    QVERIFY2(heapGrowth <= 1 << 20, qPrintable(QString::number(heapGrowth)));
  }
}

QTEST_MAIN(Soak)
#include "tst_soak.moc"
