// Whatever a student pastes into the stopwatch display, the next stopwatch tick and the reset step
// deal with it without ending the program, and the bench stays right.

#include "bench_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

void click(BenchFixture& bench, const char* button) { QTest::mouseClick(bench.widget(button), Qt::LeftButton); }

// Replaces the display's text with the clipboard's, as Ctrl+A, Ctrl+V do.
void paste(BenchFixture& bench, const QString& text) {
  QApplication::clipboard()->setText(text);
  QLineEdit* display = bench.textBox("Tim");
  QTest::keyClick(display, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(display, Qt::Key_V, Qt::ControlModifier);
  QVERIFY2(display->text() == text.left(display->maxLength()), qPrintable(display->text().left(80)));
}

} // namespace

class DisplayInput : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void hostileText_data();
  void hostileText();
};

void DisplayInput::hostileText_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("1 MB of letters") << QString(1 << 20, QLatin1Char('x'));
  QTest::newRow("1 MB of digits") << QString(1 << 20, QLatin1Char('7'));
  QTest::newRow("control characters") << QStringLiteral("\x01\x02\t12\x7f\x1b[2J\r\n3");
  QTest::newRow("right to left") << QStringLiteral("\u200f\u0661\u0662\u066b\u0665 \u05e9\u05e0\u05d9\u05d5\u05ea\u202e");
  QTest::newRow("combining marks") << QStringLiteral("1\u0301,5\u0308\u0336");
  QTest::newRow("a number past the double range") << "1" + QString(5000, QLatin1Char('0'));
  QTest::newRow("a number with thousands of decimals") << "0," + QString(5000, QLatin1Char('3'));
  QTest::newRow("1e999") << "1e999";
  QTest::newRow("1e-999") << "1e-999";
  QTest::newRow("the largest double") << "1,7976931348623157e308";
  QTest::newRow("nan") << "nan";
  QTest::newRow("inf") << "inf";
  QTest::newRow("-inf") << "-inf";
  QTest::newRow("zero bytes and a number") << QString::fromUtf8("12\0" "5", 4);
}

void DisplayInput::hostileText() {
  QFETCH(QString, text);
  BenchFixture bench;

  // Running: the next stopwatch tick writes the time over the text.
  click(bench, "Command1");
  for (int i = 0; i < 5; ++i) bench.tick("Timer2");
  paste(bench, text);
  bench.now = 36001.5f;
  QVERIFY(bench.tick("Timer1"));
  QCOMPARE(bench.text("Tim"), std::string("1,5"));

  // The reset step zeroes it and puts the bench back.
  paste(bench, text);
  click(bench, "Command3");
  QCOMPARE(bench.text("Tim"), std::string("0"));
  QCOMPARE(bench.top("Shape4"), 1560.0f);
  QVERIFY(bench.timersOff());
  QCOMPARE(bench.selectedOption(), 1);
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
  QCOMPARE(bench.text("T"), std::string("36000"));

  // And the text left over from before a start is overwritten by the run's first tick.
  paste(bench, text);
  bench.now = 36010.0f;
  click(bench, "Command1");
  bench.now = 36012.0f;
  QVERIFY(bench.tick("Timer1"));
  QCOMPARE(bench.text("Tim"), std::string("2"));
  QVERIFY(!forms::testing::exitStatus());
  QVERIFY(bench.errors.empty());
}

QTEST_MAIN(DisplayInput)
#include "tst_display_input.moc"
