// The timers' ticks on a busy machine: a timeout that comes late delivers the ticks that were due
// meanwhile, so that a fall keeps its pace; a very late one lets all but the last few go.

#include "runtime/tick_timer.h"

#include <QTest>

class TickTimerTest : public QObject {
  Q_OBJECT

 private slots:
  void ticksOfATimeout_data();
  void ticksOfATimeout();
};

void TickTimerTest::ticksOfATimeout_data() {
  QTest::addColumn<double>("elapsedMs");
  QTest::addColumn<qlonglong>("tickedBefore");
  QTest::addColumn<int>("ticks");
  QTest::addColumn<qlonglong>("tickedAfter");
  // A 10 ms timer.
  QTest::newRow("first timeout on time") << 10.0 << 0LL << 1 << 1LL;
  QTest::newRow("a little early") << 9.6 << 0LL << 1 << 1LL;
  QTest::newRow("a little late") << 14.0 << 0LL << 1 << 1LL;
  QTest::newRow("one interval late") << 20.0 << 0LL << 2 << 2LL;
  QTest::newRow("held up for 33 ms") << 543.0 << 51LL << 3 << 54LL;
  QTest::newRow("at most five at once") << 1000.0 << 90LL << 5 << 100LL;
  QTest::newRow("after a suspend") << 60000.0 << 7LL << 5 << 6000LL;
  QTest::newRow("a timeout before its tick is due ticks once") << 100.0 << 10LL << 1 << 11LL;
}

void TickTimerTest::ticksOfATimeout() {
  QFETCH(double, elapsedMs);
  QFETCH(qlonglong, tickedBefore);
  QFETCH(int, ticks);
  QFETCH(qlonglong, tickedAfter);
  long long ticked = tickedBefore;
  QCOMPARE(forms::TickTimer::ticksAt(elapsedMs, 10, ticked), ticks);
  QCOMPARE(ticked, tickedAfter);
}

QTEST_MAIN(TickTimerTest)
#include "tst_tick_timer.moc"
