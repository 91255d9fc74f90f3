// The bench on a real X server with a window manager: the window maps maximized with its title, a
// run with real timers and real mouse clicks keeps time with the wall clock, and a run by the X
// server's own keyboard alone.

#include "bench_fixture.h"
#include "stopwatch_samples.h"
#include "real_events.h"

#include <QApplication>
#include <QProcess>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// Keys of the X server's own keyboard, to the window that has the focus.
void xKeys(const QStringList& keys) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), QStringList{"key", "--delay", "40"} + keys);
  runUntil([&] { return xdotool.state() == QProcess::NotRunning; }, kPatience);
  QVERIFY2(xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0, "xdotool could not type");
}

QString xprop(QWidget* window) {
  QProcess process;
  process.start(QStringLiteral("xprop"),
                {"-id", QString::number(window->windowHandle()->winId()), "_NET_WM_NAME", "_NET_WM_STATE", "WM_STATE"});
  process.waitForFinished();
  return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class RealWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void mapsMaximizedWithItsTitle();
  void showsTheReferencePicture();
  void runWithRealTimers();
  void runByKeyboard();
};

void RealWindow::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QApplication::setStyle(QStringLiteral("Fusion"));
}

void RealWindow::mapsMaximizedWithItsTitle() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window(), kPatience));
  QVERIFY(runUntil([&] { return bench.window()->frameGeometry() == bench.window()->screen()->availableGeometry(); }, kPatience));
  const QString properties = xprop(bench.window());
  QVERIFY2(properties.contains(QStringLiteral("\"МЕТОД СТОКСА\"")), qPrintable(properties));
  QVERIFY2(properties.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
               properties.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")),
           qPrintable(properties));
  QVERIFY2(properties.contains(QStringLiteral("Normal")), qPrintable(properties)); // mapped
  // The window manager activates the window when it likes; the focus widget is known from then on.
  QVERIFY(QTest::qWaitForWindowActive(bench.window(), kPatience));
  QCOMPARE(QApplication::focusWidget(), bench.widget("Command1"));

  bench.window()->showNormal();
  QVERIFY(runUntil([&] { return !(bench.window()->windowState() & Qt::WindowMaximized); }, kPatience));
  QVERIFY(runUntil([&] { return bench.window()->size() == QSize(517, 444); }, kPatience));
}

// What the X server shows of the client area is the picture drawn offscreen at ratio 1: the
// reference pictures stand for the real window.
void RealWindow::showsTheReferencePicture() {
  const QImage reference = QImage(QStringLiteral(STOKES_REFERENCE_DIR "/start@1x.png")).convertToFormat(QImage::Format_RGB32);
  QVERIFY(!reference.isNull());
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window(), kPatience));
  QImage shown;
  int differing = -1;
  runUntil([&] {
    shown = bench.window()->screen()->grabWindow(bench.window()->winId(), 0, 0, reference.width(), reference.height())
                .toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != reference.size()) return false;
    differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != reference.pixel(x, y);
    return differing == 0;
  }, 5000);
  QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels of the X window differ from start@1x.png").arg(differing)));
}

// 20 degrees: 3 twips a fall tick, so 300 twips a second at the nominal 100 ticks.
void RealWindow::runWithRealTimers() {
  BenchFixture bench;
  forms::testing::setClock(nullptr);
  forms::testing::holdTicks(false);
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window(), kPatience));

  QVERIFY2(xClick(bench.option(2), QPoint(6, 8)), "xdotool could not click");
  QVERIFY(runUntil([&] { return bench.selectedOption() == 2; }, kPatience));
  QCOMPARE(bench.visibleOptions(), std::string("-2--"));
  QCOMPARE(bench.top("Shape5"), 6480.0f);

  const StopwatchSamples stopwatch(bench);
  const std::vector<StopwatchSamples::Sample>& display = stopwatch.displays();
  QVERIFY2(xClick(bench.widget("Command1")), "xdotool could not click");
  QVERIFY(runUntil([&] { return stopwatch.startedMs() >= 0; }, kPatience));
  QVERIFY(bench.timersOn());

  // Sample the ball once it has begun to fall, and again about five seconds later.
  QVERIFY(runUntil([&] { return bench.top("Shape4") > 1560; }, kPatience));
  const qint64 firstMs = stopwatch.now();
  const float firstTop = bench.top("Shape4");
  runUntil([] { return false; }, 5000);
  const qint64 lastMs = stopwatch.now();
  const float lastTop = bench.top("Shape4");
  const double speed = (lastTop - firstTop) / ((lastMs - firstMs) / 1000.0);
  qInfo("ball: %.1f twips/s over %.2f s (nominal 300)", speed, (lastMs - firstMs) / 1000.0);
  // One step per tick that runs: never ahead of the nominal pace, and a tick held up by a busy
  // machine is not made up. How close to the pace it keeps is measured by perf/run, not here.
  QVERIFY2(speed <= 1.02 * 300 && speed >= 0.5 * 300, qPrintable(QString::number(speed)));

  QVERIFY2(xClick(bench.widget("Command2")), "xdotool could not click");
  QVERIFY(runUntil([&] { return bench.timersOff(); }, kPatience));
  QVERIFY(display.size() >= 20);
  for (const StopwatchSamples::Sample& sample : display) {
    const double passed = stopwatch.secondsSinceStart(sample);
    if (passed < 1.0) continue;
    // The clock's resolution near a day's end is 1/128 s; the rest is the tick's own delay.
    QVERIFY2(std::abs(sample.shown - passed) <= std::max(0.05, 0.02 * passed),
             qPrintable(QStringLiteral("display %1 s at %2 s").arg(sample.shown).arg(passed)));
  }
  const double ticksPerSecond = (display.size() - 1) / ((display.back().ms - display.front().ms) / 1000.0);
  qInfo("stopwatch: %.2f ticks/s, last display %.3f s", ticksPerSecond, display.back().shown);
  QVERIFY(ticksPerSecond >= 5 && ticksPerSecond <= 10.2);

  // Stopped, the ball and the display stay; reset puts the bench back.
  const std::string frozen = bench.text("Tim");
  const float frozenTop = bench.top("Shape4");
  runUntil([] { return false; }, 300);
  QCOMPARE(bench.text("Tim"), frozen);
  QCOMPARE(bench.top("Shape4"), frozenTop);
  QVERIFY2(xClick(bench.widget("Command3")), "xdotool could not click");
  QVERIFY(runUntil([&] { return bench.text("Tim") == "0"; }, kPatience));
  QCOMPARE(bench.top("Shape4"), 1560.0f);
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
  QCOMPARE(bench.selectedOption(), 1);
}

// 30 degrees and diameter 16 by keys alone, with real timers: ВЫКЛ pressed with Enter as the ball
// passes mark 2, then СБРОС.
void RealWindow::runByKeyboard() {
  BenchFixture bench;
  forms::testing::setClock(nullptr);
  forms::testing::holdTicks(false);
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window(), kPatience));
  QCOMPARE(QApplication::focusWidget(), bench.widget("Command1"));

  xKeys({"Tab", "Tab", "Tab", "Tab", "Tab", "Up", "Up", "shift+Tab", "Right", "Right"});
  QVERIFY(runUntil([&] { return QApplication::focusWidget() == bench.option(3); }, kPatience));
  QCOMPARE(bench.caption("D"), std::string(" 16"));
  QCOMPARE(bench.selectedOption(), 1);
  xKeys({"space"});
  QVERIFY(runUntil([&] { return bench.selectedOption() == 3; }, kPatience));
  QCOMPARE(bench.visibleOptions(), std::string("--3-"));
  QCOMPARE(bench.top("Shape5"), 5280.0f);

  xKeys({"Tab", "Tab", "Return"});
  QVERIFY(runUntil([&] { return bench.timersOn(); }, kPatience));
  xKeys({"Tab"});
  QVERIFY(runUntil([&] { return QApplication::focusWidget() == bench.widget("Command2"); }, kPatience));
  QVERIFY(runUntil([&] { return bench.top("Shape4") >= 5280.0f; }, kPatience));
  xKeys({"KP_Enter"});
  QVERIFY(runUntil([&] { return bench.timersOff(); }, kPatience));
  const float stopped = bench.top("Shape4");
  qInfo("ball stopped at %.0f twips, mark 2 at 5280", stopped);
  QVERIFY(stopped < 5280.0f + 600.0f); // within a second's fall of the mark
  const auto shown = forms::TextToDouble(bench.text("Tim"));
  QVERIFY(shown && *shown > 5.0 && *shown < 8.0); // 3720 twips at 600 a second

  xKeys({"Tab", "Return"});
  QVERIFY(runUntil([&] { return bench.text("Tim") == "0"; }, kPatience));
  QCOMPARE(bench.top("Shape4"), 1560.0f);
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
}

QTEST_MAIN(RealWindow)
#include "tst_real_window.moc"
