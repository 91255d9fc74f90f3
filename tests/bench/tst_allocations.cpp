// The two timer ticks allocate nothing of their own: the fall tick nothing at all beyond what the
// toolkit needs to move a widget, the stopwatch tick nothing beyond the text it writes and what the
// toolkit needs to show it. Heap allocations are counted at malloc, which operator new and the
// toolkit's strings both go through.

#include "allocation_counter.h"
#include "bench_fixture.h"

#include "bench/fall_and_stopwatch.h"

#include <QApplication>
#include <QTest>

namespace {

// Heap allocations made by one call, after the event loop has painted what came before.
template <class Call>
long allocationsOf(Call call) {
  QApplication::processEvents();
  const long before = heap::allocations();
  call();
  return heap::allocations() - before;
}

} // namespace

class Allocations : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void fallTick();
  void stopwatchTick_data();
  void stopwatchTick();
  void timeOfDay();
};

void Allocations::fallTick() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);

  // 1 twip a tick; the ball's pixel row changes from Top 1567 to 1568 (15 twips to the pixel).
  QCOMPARE(allocationsOf([&] { for (int i = 0; i < 7; ++i) bench::fallTick(bench.form()); }), 0L);
  QCOMPARE(bench.top("Shape4"), 1567.0f);

  QWidget* ball = bench.widget("Shape4");
  const QPoint place = ball->pos();
  const long toolkitMove = allocationsOf([&] { ball->move(place + QPoint(0, 1)); });
  allocationsOf([&] { ball->move(place); });
  const long tick = allocationsOf([&] { bench::fallTick(bench.form()); });
  QCOMPARE(ball->pos(), place + QPoint(0, 1));
  QVERIFY2(tick <= toolkitMove, qPrintable(QStringLiteral("%1 allocations, the toolkit's move %2").arg(tick).arg(toolkitMove)));
}

void Allocations::stopwatchTick_data() {
  QTest::addColumn<float>("start");
  QTest::addColumn<float>("now");
  QTest::newRow("short text") << 36000.0f << 36002.5f; // "2,5"
  // A start time with a fraction gives an elapsed time with all the digits of a double, a text too
  // long for the string's own buffer: that one allocation is the text itself.
  QTest::newRow("long text") << 36000.1f << 36002.6f;
}

void Allocations::stopwatchTick() {
  QFETCH(float, start);
  QFETCH(float, now);
  BenchFixture bench;
  forms::testing::show(bench.form());
  bench.now = start;
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);
  bench.now = now;
  bench.tick("Timer1"); // the first showing of these digits fills the toolkit's glyph caches
  const std::string text = bench.text("Tim");

  // The toolkit's part: writing the same text into the display as the tick does.
  QLineEdit* display = bench.textBox("Tim");
  const long toolkitWrite = allocationsOf([&] {
    display->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    display->setCursorPosition(0);
  });
  const long tick = allocationsOf([&] { bench::stopwatchTick(bench.form()); });
  QCOMPARE(bench.text("Tim"), text);
  const long ownText = text.size() > std::string().capacity() ? 1 : 0;
  QVERIFY2(tick <= toolkitWrite + ownText,
           qPrintable(QStringLiteral("%1 allocations for \"%2\", the toolkit's write %3")
                          .arg(tick)
                          .arg(QString::fromStdString(text))
                          .arg(toolkitWrite)));
}

// The stopwatch tick reads the runtime's own time of day, the real clocks: only the first reading of
// a run reads the wall clock and with it the time zone.
void Allocations::timeOfDay() {
  forms::testing::reset();
  forms::SecondsSinceMidnight();
  QCOMPARE(allocationsOf([] { forms::SecondsSinceMidnight(); }), 0L);
}

QTEST_MAIN(Allocations)
#include "tst_allocations.moc"
