// The bench as the load step leaves it, before the first event.

#include "bench_fixture.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

// Checks what the bench looks like once it is built and loaded, with no click, key or tick sent to
// it. The tests share no state: each builds a BenchFixture of its own, so they can run alone or in
// another order. One reads the values that the load step leaves, one walks two tables of expected
// places and fonts and then compares their size with the layout's own counts, and the last two
// look at the shown window and its icon. A failed check returns from its test at once, so the
// checks after it don't run.
class StartState : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots, so every bench is built under the same style
  // whatever the desktop's own is.
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void afterLoadStep();
  void everyControlOfTheLayout();
  void windowShownMaximized();
  void windowShowsTheDesktopIcon();
};

void StartState::afterLoadStep() {
  BenchFixture bench;
  // The load step writes the number without a leading space. A change of the scroll bar writes the
  // padded form, " 14", so this also shows that no such change has reached the caption.
  QCOMPARE(bench.caption("D"), std::string("14"));
  QCOMPARE(bench.form().scrollBar("VScroll1").value(), 14);
  QCOMPARE(bench.selectedOption(), 1);
  // A click on an option hides the other three. All four still showing means that option 1 was
  // selected without a click.
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
  QVERIFY(bench.timersOff());
  QCOMPARE(forms::testing::timerInterval(bench.form(), "Timer1"), 100);
  QCOMPARE(forms::testing::timerInterval(bench.form(), "Timer2"), 10);
  // Qt's default coarse timers may be off by about 5 percent, some 5 ms on the 100 ms interval, so
  // the precise type is checked by name.
  for (const char* name : {"Timer1", "Timer2"})
    QCOMPARE(qobject_cast<QTimer*>(forms::testing::object(bench.form(), name))->timerType(), Qt::PreciseTimer);
  QCOMPARE(bench.text("T"), std::string());
  QCOMPARE(bench.text("Tim"), std::string());
  // The window isn't shown in this test, so isVisible() would be false for every control.
  // isVisibleTo() tells whether T would appear if the window did.
  QVERIFY(!bench.widget("T")->isVisibleTo(bench.window()));
  QVERIFY(!bench.textBox("Tim")->isReadOnly());
  QCOMPARE(bench.top("Shape4"), 1560.0f);
  QCOMPARE(bench.top("Shape6"), 1560.0f);
  // Still the layout's place, 368 pixels of 15 twips. A click on option 1 at diameter 14 would
  // move the mark to 5640, so this value shows that selecting the option at load moved nothing.
  QCOMPARE(bench.top("Shape5"), 5520.0f);
  QCOMPARE(bench.messages.size(), std::size_t(0));
  QVERIFY(!forms::testing::exitStatus());
}

// Each control of the layout under its name and kind, inside its container, at its place.
void StartState::everyControlOfTheLayout() {
  BenchFixture bench;
  const forms::FormLayout& layout = bench::labor10Layout();
  const std::size_t count = layout.controls.size + layout.shapes.size + layout.lines.size + layout.timers.size;
  QCOMPARE(count, std::size_t(43));
  for (const forms::ControlRow& row : layout.controls) {
    QWidget* widget = bench.widget(row.name);
    QVERIFY2(widget, row.name.data());
    const QWidget* container = row.container.empty() ? bench.window() : bench.widget(row.container);
    QCOMPARE(widget->parentWidget(), container);
    QCOMPARE(widget->geometry(), QRect(row.left / 15, row.top / 15, row.width / 15, row.height / 15));
  }
  QCOMPARE(bench.window()->windowTitle(), QStringLiteral("МЕТОД СТОКСА"));
  QCOMPARE(bench.window()->size(), QSize(517, 444)); // the restored client area, 7755 x 6660 twips
  QCOMPARE(bench.option(1)->text(), QStringLiteral("Option1"));
  QCOMPARE(bench.form().FallStep, std::int16_t(0));
}

void StartState::windowShownMaximized() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  // The state is a set of flags and may hold others, such as the active one, so only the maximized
  // bit is tested.
  QVERIFY(bench.window()->windowState() & Qt::WindowMaximized);
  QCOMPARE(QApplication::focusWidget(), bench.widget("Command1"));
}

// The window's icon is the picture that is installed for the desktop's menus, drawn at each size.
void StartState::windowShowsTheDesktopIcon() {
  BenchFixture bench;
  const QIcon icon = bench.window()->windowIcon();
  QVERIFY(!icon.isNull());
  QSvgRenderer installed(QStringLiteral(STOKES_DESKTOP_ICON));
  // A renderer that failed to load draws nothing, and the icon would then be compared with an
  // empty picture.
  QVERIFY(installed.isValid());
  for (const int size : {16, 32, 64}) {
    QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the drawing leaves uncovered pixels as they
    // were, so they must be cleared first.
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    installed.render(&painter);
    painter.end();
    // Images of different formats don't compare equal even when they look the same, so the icon's
    // image is converted to the format of the expected one.
    QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
  }
}

QTEST_MAIN(StartState)
#include "tst_start_state.moc"
