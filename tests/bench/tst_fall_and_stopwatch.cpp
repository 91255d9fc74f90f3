// Start, stop and reset, the fall tick and the stopwatch tick, driven by the test's clock and by
// single ticks.

#include "bench_fixture.h"

#include <QApplication>
#include <QMap>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <type_traits>

static_assert(std::is_same_v<decltype(bench::Labor10::FallStep), std::int16_t>);

namespace {

void click(BenchFixture& bench, const char* button) { QTest::mouseClick(bench.widget(button), Qt::LeftButton); }

// Fall ticks until the ball stops moving; returns how many moved it.
int fallUntilAtRest(BenchFixture& bench) {
  int moves = 0;
  for (float before = bench.top("Shape4");; ++moves) {
    bench.tick("Timer2");
    const float after = bench.top("Shape4");
    if (after == before) return moves;
    before = after;
  }
}

// Brings the bench into one of the states of a run, at the clock time 36000.
void enter(BenchFixture& bench, const QString& state) {
  bench.now = 36000.0f;
  if (state == "idle") return;
  if (state == "idle, 20 degrees by code") {
    bench.form().optionButton("Option2").setSelected(true);
    return;
  }
  click(bench, "Command1");
  for (int i = 0; i < 10; ++i) bench.tick("Timer2");
  bench.now = 36000.5f;
  bench.tick("Timer1");
  if (state == "running") return;
  if (state == "at rest at the limit") fallUntilAtRest(bench);
  if (state == "restarted, no tick yet") {
    click(bench, "Command2");
    bench.now = 36002.0f;
    click(bench, "Command1");
    return;
  }
  click(bench, "Command2");
}

} // namespace

class FallAndStopwatch : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void transitions_data();
  void transitions();
  void restingPlaces_data();
  void restingPlaces();
  void stopwatchFollowsTheClock();
  void runAcrossMidnight();
  void wallClockStepped_data();
  void wallClockStepped();
  void tickBeforeTheClockMovesOn_data();
  void tickBeforeTheClockMovesOn();
  void timersKeepTheirPhase_data();
  void timersKeepTheirPhase();
  void scrollingDuringAFallChangesNothing();
  void resetWithADisplayThatIsNoNumber_data();
  void resetWithADisplayThatIsNoNumber();
};

void FallAndStopwatch::transitions_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("running");
  QTest::addColumn<bool>("startTimeStored");
  QTest::addColumn<QString>("display");  // the display right after the click
  QTest::addColumn<float>("ball");       // the ball right after the click
  QTest::addColumn<QString>("visible");  // the visible options after the click
  QTest::addColumn<float>("ballAfterTick");
  QTest::addColumn<QString>("displayAfterTick"); // after a stopwatch tick half a second later

  // From idle, the ball and display as the load step left them.
  QTest::newRow("idle, start") << "idle" << "Command1" << true << true << "" << 1560.f << "1---" << 1561.f << "0,5";
  QTest::newRow("idle with 20 degrees, start") << "idle, 20 degrees by code" << "Command1" << true << true << "" << 1560.f
                                               << "1234" << 1563.f << "0,5";
  QTest::newRow("idle, stop") << "idle" << "Command2" << false << false << "" << 1560.f << "1234" << 1560.f << "";
  QTest::newRow("idle, reset") << "idle" << "Command3" << false << false << "0" << 1560.f << "1234" << 1560.f << "0";
  // Running: ball at 1570, display "0,5".
  QTest::newRow("running, start again") << "running" << "Command1" << true << true << "0,5" << 1570.f << "1---" << 1571.f
                                        << "0,5";
  QTest::newRow("running, stop") << "running" << "Command2" << false << false << "0,5" << 1570.f << "1---" << 1570.f
                                 << "0,5";
  QTest::newRow("running, reset") << "running" << "Command3" << false << false << "0" << 1560.f << "1234" << 1560.f
                                  << "0";
  QTest::newRow("stopped, start") << "stopped" << "Command1" << true << true << "0,5" << 1570.f << "1---" << 1571.f
                                  << "0,5";
  QTest::newRow("stopped, stop") << "stopped" << "Command2" << false << false << "0,5" << 1570.f << "1---" << 1570.f
                                 << "0,5";
  QTest::newRow("stopped, reset") << "stopped" << "Command3" << false << false << "0" << 1560.f << "1234" << 1560.f
                                  << "0";
  QTest::newRow("at rest at the limit, start") << "at rest at the limit" << "Command1" << true << true << "0,5" << 7255.f
                                               << "1---" << 7255.f << "0,5";
  // Stopped within the first stopwatch interval: the display keeps the earlier run's time.
  QTest::newRow("restarted, stop before a tick") << "restarted, no tick yet" << "Command2" << false << false << "0,5"
                                                 << 1570.f << "1---" << 1570.f << "0,5";
}

void FallAndStopwatch::transitions() {
  QFETCH(QString, from);
  QFETCH(QString, button);
  QFETCH(bool, running);
  QFETCH(bool, startTimeStored);
  QFETCH(QString, display);
  QFETCH(float, ball);
  QFETCH(QString, visible);
  QFETCH(float, ballAfterTick);
  QFETCH(QString, displayAfterTick);

  BenchFixture bench;
  enter(bench, from);
  const std::string startTime = bench.text("T");
  bench.now = 36010.0f;
  click(bench, button.toLatin1().constData());

  QCOMPARE(bench.timersOn(), running);
  QCOMPARE(bench.text("T"), startTimeStored ? std::string("36010") : startTime);
  QCOMPARE(QString::fromStdString(bench.text("Tim")), display);
  QCOMPARE(bench.top("Shape4"), ball);
  QCOMPARE(QString::fromStdString(bench.visibleOptions()), visible);
  if (button == "Command3") QCOMPARE(bench.selectedOption(), 1);

  bench.tick("Timer2");
  bench.now = 36010.5f;
  bench.tick("Timer1");
  QCOMPARE(bench.top("Shape4"), ballAfterTick);
  QCOMPARE(QString::fromStdString(bench.text("Tim")), displayAfterTick);
  QVERIFY(!forms::testing::exitStatus());
}

void FallAndStopwatch::restingPlaces_data() {
  QTest::addColumn<int>("option");
  QTest::addColumn<int>("step");
  QTest::addColumn<float>("rest");
  QTest::newRow("10 degrees") << 1 << 1 << 7255.f;
  QTest::newRow("20 degrees") << 2 << 3 << 7257.f;
  QTest::newRow("30 degrees") << 3 << 6 << 7260.f;
  QTest::newRow("50 degrees") << 4 << 22 << 7258.f;
}

void FallAndStopwatch::restingPlaces() {
  QFETCH(int, option);
  QFETCH(int, step);
  QFETCH(float, rest);
  BenchFixture bench;
  QTest::mouseClick(bench.option(option), Qt::LeftButton);
  click(bench, "Command1");
  const int moves = fallUntilAtRest(bench);
  QCOMPARE(bench.top("Shape4"), rest);
  QCOMPARE(moves, (7255 - 1560 + step - 1) / step);
  QCOMPARE(int(bench.form().FallStep), step);

  // Later ticks still set the step and move nothing; the stopwatch goes on.
  bench.form().FallStep = 0;
  QVERIFY(bench.tick("Timer2"));
  QCOMPARE(int(bench.form().FallStep), step);
  QCOMPARE(bench.top("Shape4"), rest);
  QVERIFY(bench.timersOn());
  bench.now += 60;
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), std::string("60"));
}

// The display shows every digit of the difference between the clock and the stored start time,
// and the beginning of it: the whole seconds stay in view.
void FallAndStopwatch::stopwatchFollowsTheClock() {
  BenchFixture bench;
  bench.now = 36000.25f;
  click(bench, "Command1");
  QCOMPARE(bench.text("T"), std::string("36000,25"));
  const std::pair<float, const char*> ticks[] = {
      {36000.35f, "0,1015625"}, {36001.25f, "1"}, {36012.75f, "12,5"}, {36123.45f, "123,19921875"}};
  for (const auto& [now, shown] : ticks) {
    bench.now = now;
    QVERIFY(bench.tick("Timer1"));
    QCOMPARE(bench.text("Tim"), std::string(shown));
    QCOMPARE(bench.textBox("Tim")->cursorPosition(), 0);
  }
  // A start time with more digits than a single keeps: the difference carries them.
  bench.now = 55123.457f;
  click(bench, "Command1");
  QCOMPARE(bench.text("T"), std::string("55123,457"));
  bench.now = 55125.0f;
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), forms::DoubleToText(55125.0 - 55123.457));
}

// The time of day starts again at midnight; the display shows the time that really passed.
void FallAndStopwatch::runAcrossMidnight() {
  BenchFixture bench;
  bench.now = 86399.5f;
  click(bench, "Command1");
  bench.now = 86399.75f;
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), std::string("0,25"));
  bench.now = 0.25f;
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), std::string("0,75"));
  bench.now = 3600.5f;
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), std::string("3601"));
}

// The wall clock stepped ten seconds into a run, with the runtime's own time of day: the display
// shows the time that really passed.
void FallAndStopwatch::wallClockStepped_data() {
  QTest::addColumn<double>("wallAtStart"); // seconds since midnight
  QTest::addColumn<double>("step");
  QTest::newRow("back one second") << 36000.0 << -1.0;
  QTest::newRow("forward five minutes") << 36000.0 << 300.0;
  QTest::newRow("end of summer time") << 10800.0 << -3600.0;
  QTest::newRow("back across midnight") << 5.0 << -3600.0;
  QTest::newRow("forward, in a run across midnight") << 86395.0 << 60.0;
}

void FallAndStopwatch::wallClockStepped() {
  QFETCH(double, wallAtStart);
  QFETCH(double, step);
  BenchFixture bench;
  double wall = wallAtStart;
  double steady = 1000.0;
  forms::testing::setClockSources([&] { return std::fmod(wall + 86400, 86400); }, [&] { return steady; });
  const auto pass = [&](double seconds) {
    wall += seconds;
    steady += seconds;
  };
  click(bench, "Command1");
  pass(10);
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), std::string("10"));
  wall += step;
  pass(2.5);
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), std::string("12,5"));
  pass(0.5);
  click(bench, "Command1"); // a new run after the step starts from zero
  pass(1.5);
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), std::string("1,5"));
}

// A tick that reads the clock before it has moved on from the start (a second start while running
// keeps the stopwatch's interval, so its tick can come right after) shows no time, not a day. The
// start times are ones whose shortest text lies above the clock's reading.
void FallAndStopwatch::tickBeforeTheClockMovesOn_data() {
  QTest::addColumn<float>("start");
  QTest::addColumn<float>("tick");
  QTest::addColumn<QString>("shown");
  QTest::newRow("just after midnight") << 1.06400979f << 1.06400979f << "0";
  QTest::newRow("in the evening") << 80000.3f << 80000.3f << "0";
  QTest::newRow("in the evening, one step of the clock on") << 80000.3f << std::nextafter(80000.3f, 86400.f)
                                                            << "0,004687499997089617";
  QTest::newRow("the last reading of the day") << 86400.0f << 86400.0f << "0";
}

void FallAndStopwatch::tickBeforeTheClockMovesOn() {
  QFETCH(float, start);
  QFETCH(float, tick);
  QFETCH(QString, shown);
  BenchFixture bench;
  bench.now = 79000.0f;
  click(bench, "Command1");
  bench.now = start;
  click(bench, "Command1"); // while running
  QCOMPARE(bench.text("T"), forms::SingleToText(start));
  bench.now = tick;
  QVERIFY(bench.tick("Timer1"));
  QCOMPARE(QString::fromStdString(bench.text("Tim")), shown);
}

// ВКЛ pressed again during a run leaves both timers ticking in the phase of the first press; after
// ВЫКЛ, ВКЛ starts a new one. Presses at held-clock milliseconds, not multiples of either interval.
void FallAndStopwatch::timersKeepTheirPhase_data() {
  QTest::addColumn<QStringList>("presses"); // "milliseconds button"
  QTest::addColumn<QList<int>>("runs");     // the timers run from and until, in pairs; ticks follow each start
  QTest::newRow("ВКЛ once") << QStringList{"0 Command1"} << QList<int>{0, 350};
  QTest::newRow("ВКЛ again at 65 ms") << QStringList{"0 Command1", "65 Command1"} << QList<int>{0, 350};
  QTest::newRow("ВКЛ again at 65 and 135 ms") << QStringList{"0 Command1", "65 Command1", "135 Command1"}
                                              << QList<int>{0, 350};
  QTest::newRow("ВЫКЛ at 65 ms, ВКЛ at 135 ms") << QStringList{"0 Command1", "65 Command2", "135 Command1"}
                                                << QList<int>{0, 65, 135, 350};
}

void FallAndStopwatch::timersKeepTheirPhase() {
  QFETCH(QStringList, presses);
  QFETCH(QList<int>, runs);
  constexpr int kEnd = 350;
  BenchFixture bench;
  QMap<QString, QList<long long>> ticked;
  long long clock = 0;
  const auto advanceTo = [&](long long ms) {
    for (const forms::testing::HeldTick& tick : forms::testing::advanceTimers(ms - clock))
      ticked[QString::fromStdString(tick.timer)] << tick.at;
    clock = ms;
  };
  for (const QString& press : presses) {
    advanceTo(press.section(' ', 0, 0).toInt());
    click(bench, press.section(' ', 1, 1).toLatin1().constData());
  }
  advanceTo(kEnd);
  const auto list = [](const QList<long long>& times) {
    QStringList shown;
    for (long long at : times) shown << QString::number(at);
    return shown.join(' ');
  };
  for (const char* timer : {"Timer1", "Timer2"}) {
    const int interval = forms::testing::timerInterval(bench.form(), timer);
    QList<long long> due;
    for (qsizetype run = 0; run + 1 < runs.size(); run += 2)
      for (long long at = runs[run] + interval; at <= runs[run + 1]; at += interval) due << at;
    QVERIFY2(ticked.value(timer) == due,
             qPrintable(QStringLiteral("%1 (every %2 ms) ticked at %3 ms; due at %4 ms")
                            .arg(timer).arg(interval).arg(list(ticked.value(timer)), list(due))));
  }
}

void FallAndStopwatch::scrollingDuringAFallChangesNothing() {
  BenchFixture bench;
  click(bench, "Command1");
  for (int i = 0; i < 5; ++i) bench.tick("Timer2");
  auto* bar = qobject_cast<QScrollBar*>(bench.widget("VScroll1"));
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  QCOMPARE(bench.caption("D"), std::string(" 15"));
  for (int i = 0; i < 5; ++i) bench.tick("Timer2");
  QCOMPARE(bench.top("Shape4"), 1570.0f);
  QCOMPARE(int(bench.form().FallStep), 1);
  bench.now += 2;
  bench.tick("Timer1");
  QCOMPARE(bench.text("Tim"), std::string("2"));
  QCOMPARE(bench.top("Shape5"), 5520.0f);
}

void FallAndStopwatch::resetWithADisplayThatIsNoNumber_data() {
  QTest::addColumn<QString>("typed");
  QTest::newRow("empty, as after start-up") << "";
  QTest::newRow("letters") << "twelve";
  QTest::newRow("too large") << "1e999";
  QTest::newRow("not a number") << "nan";
  QTest::newRow("a number typed over") << "12,5";
}

void FallAndStopwatch::resetWithADisplayThatIsNoNumber() {
  QFETCH(QString, typed);
  BenchFixture bench;
  click(bench, "Command1");
  bench.tick("Timer2");
  bench.textBox("Tim")->clear();
  QTest::keyClicks(bench.textBox("Tim"), typed);
  QCOMPARE(bench.textBox("Tim")->text(), typed);
  click(bench, "Command3");
  QCOMPARE(bench.text("Tim"), std::string("0"));
  QCOMPARE(bench.top("Shape4"), 1560.0f);
  QVERIFY(bench.timersOff());
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
  QVERIFY(!forms::testing::exitStatus());
}

QTEST_MAIN(FallAndStopwatch)
#include "tst_fall_and_stopwatch.moc"
