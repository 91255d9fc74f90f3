// Setting up a run: the diameter on the scroll bar, the temperature clicks and mark 2.

#include "bench_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// Records the order in which the option buttons are hidden.
class HideRecorder : public QObject {
 public:
  explicit HideRecorder(BenchFixture& bench) {
    for (int n = 1; n <= 4; ++n) bench.option(n)->installEventFilter(this);
  }
  std::string order;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::HideToParent) order += watched->objectName().back().toLatin1();
    return false;
  }
};

QScrollBar* scrollBar(BenchFixture& bench) { return qobject_cast<QScrollBar*>(bench.widget("VScroll1")); }

void clickArrow(BenchFixture& bench, QStyle::SubControl arrow) {
  QScrollBar* bar = scrollBar(bench);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, scrollBarPart(bar, arrow));
}

// Sets the diameter as a student would, with the arrows; D then holds its padded form.
void chooseDiameter(BenchFixture& bench, int diameter) {
  while (bench.form().scrollBar("VScroll1").value() < diameter) clickArrow(bench, QStyle::SC_ScrollBarSubLine);
  while (bench.form().scrollBar("VScroll1").value() > diameter) clickArrow(bench, QStyle::SC_ScrollBarAddLine);
}

} // namespace

class Setup : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void diameterFollowsTheScrollBar();
  void pressAndDragMovesOneStepAtMost_data();
  void pressAndDragMovesOneStepAtMost();
  void keysAndWheelOnTheBar_data();
  void keysAndWheelOnTheBar();
  void markTwo_data();
  void markTwo();
  void clickOnTheSelectedOptionFollowsANewDiameter();
  void diameterThatIsNoKnownNumber_data();
  void diameterThatIsNoKnownNumber();
};

void Setup::diameterFollowsTheScrollBar() {
  BenchFixture bench;
  QTest::mouseClick(bench.option(3), Qt::LeftButton);
  const float mark2 = bench.top("Shape5");

  clickArrow(bench, QStyle::SC_ScrollBarSubLine); // the upper arrow raises the diameter
  QCOMPARE(bench.caption("D"), std::string(" 15"));
  clickArrow(bench, QStyle::SC_ScrollBarSubLine);
  QCOMPARE(bench.caption("D"), std::string(" 16"));
  clickArrow(bench, QStyle::SC_ScrollBarSubLine); // stays at the top of the range
  QCOMPARE(bench.caption("D"), std::string(" 16"));
  scrollBar(bench)->setFocus();
  QTest::keyClick(scrollBar(bench), Qt::Key_Down);
  QCOMPARE(bench.caption("D"), std::string(" 15"));
  QTest::keyClick(scrollBar(bench), Qt::Key_Up);
  QCOMPARE(bench.caption("D"), std::string(" 16"));
  clickArrow(bench, QStyle::SC_ScrollBarAddLine);
  clickArrow(bench, QStyle::SC_ScrollBarAddLine);
  QCOMPARE(bench.caption("D"), std::string(" 14")); // back at 14, in the padded form

  // Mark 2 and the options stay as the temperature click left them.
  QCOMPARE(bench.top("Shape5"), mark2);
  QCOMPARE(bench.visibleOptions(), std::string("--3-"));
  QCOMPARE(bench.selectedOption(), 3);
}

// The bar is too short for a thumb: it shows its two arrows alone. A press anywhere on it is a press
// of one arrow, one step; dragging the pointer on from there, any way and however far, adds nothing
// and never jumps to an end of the range.
void Setup::pressAndDragMovesOneStepAtMost_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<QString>("pressed");
  QTest::addColumn<int>("drag");
  QTest::addColumn<int>("to");
  for (const int drag : {-1, 1, -20, 20}) {
    const QByteArray way = QByteArray::number(std::abs(drag)) + (drag < 0 ? " px up" : " px down");
    QTest::newRow("upper arrow, " + way) << 14 << "upper" << drag << 15;
    QTest::newRow("lower arrow, " + way) << 16 << "lower" << drag << 15;
    QTest::newRow("where a thumb would be, " + way) << 15 << "middle" << drag << 14;
  }
}

void Setup::pressAndDragMovesOneStepAtMost() {
  QFETCH(int, from);
  QFETCH(QString, pressed);
  QFETCH(int, drag);
  QFETCH(int, to);
  BenchFixture bench;
  chooseDiameter(bench, from);
  QScrollBar* bar = scrollBar(bench);
  QCOMPARE(bar->size(), QSize(17, 41));
  for (const auto part : {QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarGroove, QStyle::SC_ScrollBarAddPage,
                          QStyle::SC_ScrollBarSubPage})
    QVERIFY(scrollBarPartRect(bar, part).isEmpty()); // no thumb, no track
  const QPoint at = pressed == "upper" ? QPoint(8, 4) : pressed == "lower" ? QPoint(8, 36) : bar->rect().center();
  QSignalSpy changes(bar, &QAbstractSlider::valueChanged);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
  for (int step = 1; step <= std::abs(drag); ++step) { // the pointer moves a pixel at a time
    const QPointF there(at.x(), at.y() + (drag < 0 ? -step : step));
    QMouseEvent move(QEvent::MouseMove, there, bar->mapToGlobal(there), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
  }
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(at.x(), at.y() + drag));
  QCOMPARE(bench.form().scrollBar("VScroll1").value(), to);
  QCOMPARE(changes.size(), 1);
  QCOMPARE(bench.caption("D"), " " + std::to_string(to));
}

// Without a thumb the bar still answers its keys and the wheel, each a change of the diameter.
void Setup::keysAndWheelOnTheBar_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("input"); // a key, or 0 for the wheel turned up a notch, -1 down
  QTest::addColumn<int>("to");
  QTest::newRow("Up") << 14 << int(Qt::Key_Up) << 15;
  QTest::newRow("Down") << 16 << int(Qt::Key_Down) << 15;
  QTest::newRow("PageUp") << 15 << int(Qt::Key_PageUp) << 16;
  QTest::newRow("PageDown") << 15 << int(Qt::Key_PageDown) << 14;
  QTest::newRow("Home") << 14 << int(Qt::Key_Home) << 16;
  QTest::newRow("End") << 16 << int(Qt::Key_End) << 14;
  QTest::newRow("wheel up") << 14 << 0 << 15; // a notch scrolls a page at most, here one step
  QTest::newRow("wheel down") << 16 << -1 << 15;
}

void Setup::keysAndWheelOnTheBar() {
  QFETCH(int, from);
  QFETCH(int, input);
  QFETCH(int, to);
  BenchFixture bench;
  chooseDiameter(bench, from);
  QScrollBar* bar = scrollBar(bench);
  bar->setFocus();
  QSignalSpy changes(bar, &QAbstractSlider::valueChanged);
  if (input > 0) {
    QTest::keyClick(bar, Qt::Key(input));
  } else {
    const QPointF at = bar->rect().center();
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, input == 0 ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
  }
  QCOMPARE(changes.size(), 1);
  QCOMPARE(bench.caption("D"), " " + std::to_string(to));
}

void Setup::markTwo_data() {
  QTest::addColumn<int>("option");
  QTest::addColumn<int>("diameter");
  QTest::addColumn<bool>("padded");
  QTest::addColumn<float>("top");
  QTest::addColumn<QString>("hidden");
  const float tops[4][3] = {{5640, 5160, 4680}, {6480, 6360, 5400}, {5880, 5640, 5280}, {6480, 6000, 5520}};
  const char* hidden[4] = {"234", "134", "124", "132"};
  for (int option = 1; option <= 4; ++option)
    for (int diameter = 14; diameter <= 16; ++diameter)
      for (bool padded : {false, true}) {
        if (diameter != 14 && !padded) continue; // only 14 has the unpadded form, from the load step
        const QByteArray name = "option " + QByteArray::number(option) + (padded ? ", D \" " : ", D \"") +
                                QByteArray::number(diameter) + "\"";
        QTest::newRow(name.constData())
            << option << diameter << padded << tops[option - 1][diameter - 14] << QString(hidden[option - 1]);
      }
}

void Setup::markTwo() {
  QFETCH(int, option);
  QFETCH(int, diameter);
  QFETCH(bool, padded);
  QFETCH(float, top);
  QFETCH(QString, hidden);
  BenchFixture bench;
  if (padded) {
    chooseDiameter(bench, diameter == 14 ? 15 : diameter);
    chooseDiameter(bench, diameter);
    QCOMPARE(bench.caption("D"), " " + std::to_string(diameter));
  }
  HideRecorder hides(bench);
  QTest::mouseClick(bench.option(option), Qt::LeftButton);
  QCOMPARE(bench.top("Shape5"), top);
  QCOMPARE(bench.selectedOption(), option);
  QCOMPARE(QString::fromStdString(hides.order), hidden);
  QCOMPARE(bench.top("Shape4"), 1560.0f); // nothing else moves
  QVERIFY(bench.timersOff());
}

void Setup::clickOnTheSelectedOptionFollowsANewDiameter() {
  BenchFixture bench;
  QTest::mouseClick(bench.option(1), Qt::LeftButton);
  QCOMPARE(bench.top("Shape5"), 5640.0f);
  chooseDiameter(bench, 16);
  QCOMPARE(bench.top("Shape5"), 5640.0f); // the diameter alone moves nothing
  QTest::mouseClick(bench.option(1), Qt::LeftButton);
  QCOMPARE(bench.top("Shape5"), 4680.0f);

  // A selection made by code raises no click: the reset step leaves mark 2 where it is.
  QTest::mouseClick(bench.widget("Command3"), Qt::LeftButton);
  QCOMPARE(bench.top("Shape5"), 4680.0f);
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
}

void Setup::diameterThatIsNoKnownNumber_data() {
  QTest::addColumn<QString>("caption");
  QTest::newRow("not a number") << "абв";
  QTest::newRow("empty") << "";
  QTest::newRow("another number") << "17";
  QTest::newRow("near 15") << "15,0001";
}

void Setup::diameterThatIsNoKnownNumber() {
  QFETCH(QString, caption);
  BenchFixture bench;
  bench.form().label("D").setCaption(caption.toStdString());
  QTest::mouseClick(bench.option(2), Qt::LeftButton);
  QCOMPARE(bench.top("Shape5"), 5520.0f);
  QCOMPARE(bench.visibleOptions(), std::string("-2--"));
  QVERIFY(!forms::testing::exitStatus());
  QVERIFY(bench.errors.empty());
}

QTEST_MAIN(Setup)
#include "tst_setup.moc"
