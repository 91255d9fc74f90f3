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
  void readingStaysInView_data();
  void readingStaysInView();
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

// After a run the display holds more digits than it shows. However the focus comes to it and goes,
// it shows the start of the reading, the whole seconds: its cursor stands at 0 (a line edit keeps
// its cursor in view), and a selection made by the focus runs from the end back to the start.
void DisplayInput::readingStaysInView_data() {
  QTest::addColumn<QString>("from"); // the control that has the focus first
  QTest::addColumn<int>("key");      // Tab or Backtab, 0 for a click on the display
  QTest::addColumn<bool>("selected");
  QTest::newRow("Tab from СБРОС") << "Command3" << int(Qt::Key_Tab) << true;
  QTest::newRow("Shift+Tab from the option") << "Option1" << int(Qt::Key_Backtab) << true;
  QTest::newRow("a click on the display") << "Command2" << 0 << false;
}

void DisplayInput::readingStaysInView() {
  QFETCH(QString, from);
  QFETCH(int, key);
  QFETCH(bool, selected);
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowActive(bench.window()));
  click(bench, "Command1");
  bench.now += 1.4096875f;
  QVERIFY(bench.tick("Timer1"));
  click(bench, "Command2");
  QLineEdit* display = bench.textBox("Tim");
  const QString reading = display->text();
  QVERIFY2(display->fontMetrics().horizontalAdvance(reading) > display->width(), qPrintable(reading));

  bench.widget(from.toStdString())->setFocus(Qt::OtherFocusReason);
  if (key) QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  else QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, QPoint(8, display->height() / 2));
  QCOMPARE(QApplication::focusWidget(), display);
  QCOMPARE(display->cursorPosition(), 0);
  QCOMPARE(display->selectedText(), selected ? reading : QString());

  // Typing leaves the cursor at the end; when the focus leaves, the start comes back into view.
  QTest::keyClick(display, Qt::Key_End);
  QTest::keyClicks(display, "0");
  QTest::keyClick(display, Qt::Key_Tab);
  QVERIFY(QApplication::focusWidget() != display);
  QCOMPARE(display->cursorPosition(), 0);
  QCOMPARE(display->text(), reading + "0");
}

QTEST_MAIN(DisplayInput)
#include "tst_display_input.moc"
