// The bench as the load step leaves it, before the first event.

#include "bench_fixture.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

#include <iterator>

class StartState : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void afterLoadStep();
  void everyControlOfTheLayout();
  void windowShownMaximized();
  void windowShowsTheDesktopIcon();
};

void StartState::afterLoadStep() {
  BenchFixture bench;
  QCOMPARE(bench.caption("D"), std::string("14"));
  QCOMPARE(bench.form().scrollBar("VScroll1").value(), 14);
  QCOMPARE(bench.selectedOption(), 1);
  QCOMPARE(bench.visibleOptions(), std::string("1234"));
  QVERIFY(bench.timersOff());
  QCOMPARE(forms::testing::timerInterval(bench.form(), "Timer1"), 100);
  QCOMPARE(forms::testing::timerInterval(bench.form(), "Timer2"), 10);
  for (const char* name : {"Timer1", "Timer2"})
    QCOMPARE(qobject_cast<QTimer*>(forms::testing::object(bench.form(), name))->timerType(), Qt::PreciseTimer);
  QCOMPARE(bench.text("T"), std::string());
  QCOMPARE(bench.text("Tim"), std::string());
  QVERIFY(!bench.widget("T")->isVisibleTo(bench.window()));
  QVERIFY(!bench.textBox("Tim")->isReadOnly());
  QCOMPARE(bench.top("Shape4"), 1560.0f);
  QCOMPARE(bench.top("Shape6"), 1560.0f);
  QCOMPARE(bench.top("Shape5"), 5520.0f);
  QCOMPARE(bench.messages.size(), std::size_t(0));
  QVERIFY(!forms::testing::exitStatus());
}

namespace {

// The layout's places, in pixels of 15 twips, relative to the container, and the font's size in
// pixels at 96 dpi: the default 8 points is 11 pixels, F1 (9.75 points) 13, F2 and F3 (24 points) 32.
struct Expected {
  const char* name;
  const char* container; // "" is the window
  QRect place;
  int fontPixels;
  bool bold = false;
};

const Expected kExpected[] = {
    {"Frame3", "", QRect(584, 208, 249, 305), 11},
    {"Label8", "Frame3", QRect(152, 176, 25, 97), 11},
    {"Label7", "Frame3", QRect(56, 176, 17, 113), 11},
    {"Label6", "Frame3", QRect(136, 120, 105, 33), 11},
    {"Label5", "Frame3", QRect(16, 128, 73, 33), 11},
    {"Label4", "Frame3", QRect(64, 24, 105, 73), 13},
    {"Frame2", "", QRect(16, 8, 201, 265), 11},
    {"VScroll1", "Frame2", QRect(128, 128, 17, 41), 11},
    {"Frame4", "Frame2", QRect(16, 216, 169, 41), 11},
    {"Option4", "Frame4", QRect(136, 16, 17, 17), 11},
    {"Option3", "Frame4", QRect(96, 16, 25, 17), 11},
    {"Option2", "Frame4", QRect(48, 16, 33, 17), 11},
    {"Option1", "Frame4", QRect(8, 16, 17, 17), 11},
    {"D", "Frame2", QRect(56, 128, 73, 41), 32, true},
    {"Label14", "Frame2", QRect(152, 200, 25, 17), 11},
    {"Label13", "Frame2", QRect(112, 200, 17, 17), 11},
    {"Label12", "Frame2", QRect(64, 200, 25, 17), 11},
    {"Label11", "Frame2", QRect(24, 200, 17, 17), 11},
    {"Label10", "Frame2", QRect(24, 176, 153, 17), 11},
    {"Label3", "Frame2", QRect(8, 16, 185, 41), 11},
    {"Label2", "Frame2", QRect(40, 80, 121, 41), 11},
    {"T", "", QRect(232, 16, 81, 33), 11},
    {"Frame1", "", QRect(16, 280, 201, 233), 11},
    {"Tim", "Frame1", QRect(56, 64, 89, 37), 32, true},
    {"Command3", "Frame1", QRect(72, 192, 57, 25), 11},
    {"Command2", "Frame1", QRect(72, 152, 57, 25), 11},
    {"Command1", "Frame1", QRect(72, 112, 57, 25), 11},
    {"Label1", "Frame1", QRect(24, 32, 161, 17), 13},
    {"Label16", "", QRect(448, 368, 17, 17), 11},
    {"Label15", "", QRect(448, 96, 25, 17), 11},
    {"Label9", "", QRect(584, 112, 241, 33), 32},
};

// Shapes: the layout's rectangle and outline width; the widget reaches half the outline beyond it.
struct ExpectedShape {
  const char* name;
  QRect place;
  int outline;
};

const ExpectedShape kExpectedShapes[] = {
    {"Shape7", QRect(328, 24, 105, 41), 1},  {"Shape6", QRect(400, 104, 33, 9), 1},
    {"Shape5", QRect(400, 368, 33, 9), 1},   {"Shape4", QRect(376, 104, 9, 9), 5},
    {"Shape3", QRect(288, 496, 185, 17), 1}, {"Shape2", QRect(328, 24, 105, 473), 1},
    {"Shape1", QRect(328, 24, 105, 473), 10},
};

} // namespace

// Each control under its name, inside its container, at its place and with its font, as the
// layout's tables give them.
void StartState::everyControlOfTheLayout() {
  BenchFixture bench;
  for (const Expected& expected : kExpected) {
    QWidget* widget = bench.widget(expected.name);
    QVERIFY2(widget, expected.name);
    const QWidget* container = *expected.container ? bench.widget(expected.container) : bench.window();
    QVERIFY2(widget->parentWidget() == container, expected.name);
    QVERIFY2(widget->geometry() == expected.place,
             qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5").arg(expected.name).arg(widget->x()).arg(widget->y())
                            .arg(widget->width()).arg(widget->height())));
    QVERIFY2(widget->font().pixelSize() == expected.fontPixels && widget->font().bold() == expected.bold,
             qPrintable(QStringLiteral("%1: font of %2 pixels%3").arg(expected.name).arg(widget->font().pixelSize())
                            .arg(widget->font().bold() ? ", bold" : "")));
    QVERIFY(!widget->font().italic() && !widget->font().underline() && !widget->font().strikeOut());
  }
  for (const ExpectedShape& expected : kExpectedShapes) {
    const int overhang = expected.outline / 2;
    QCOMPARE(bench.widget(expected.name)->geometry(), expected.place.adjusted(-overhang, -overhang, overhang, overhang));
  }
  const forms::FormLayout& layout = bench::labor10Layout();
  const std::size_t count = layout.controls.size + layout.shapes.size + layout.lines.size + layout.timers.size;
  QCOMPARE(count, std::size_t(43));
  QCOMPARE(layout.controls.size, std::size(kExpected));
  QCOMPARE(bench.window()->windowTitle(), QStringLiteral("МЕТОД СТОКСА"));
  QCOMPARE(bench.window()->size(), QSize(517, 444)); // the restored client area, 7755 x 6660 twips
  QCOMPARE(bench.option(1)->text(), QStringLiteral("Option1"));
  QCOMPARE(bench.form().FallStep, std::int16_t(0));
}

void StartState::windowShownMaximized() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  QVERIFY(bench.window()->windowState() & Qt::WindowMaximized);
  QCOMPARE(QApplication::focusWidget(), bench.widget("Command1"));
}

// The window's icon is the picture that is installed for the desktop's menus, drawn at each size.
void StartState::windowShowsTheDesktopIcon() {
  BenchFixture bench;
  const QIcon icon = bench.window()->windowIcon();
  QVERIFY(!icon.isNull());
  QSvgRenderer installed(QStringLiteral(STOKES_DESKTOP_ICON));
  QVERIFY(installed.isValid());
  for (const int size : {16, 32, 64}) {
    QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    installed.render(&painter);
    painter.end();
    QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
  }
}

QTEST_MAIN(StartState)
#include "tst_start_state.moc"
