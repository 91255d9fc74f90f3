// The bench on the display platform of the session, X or Wayland, as a student's desktop shows it:
// the toolkit takes the platform that STOKES_EXPECTED_PLATFORM names by itself, the window maps
// maximized with its title, the ownership notice is modal over it, and a run draws at scale 1 the
// picture that tests/same-drawing compares across the platforms (written to STOKES_DRAWING).

#include "bench/ownership_notice.h"
#include "bench_fixture.h"
#include "real_events.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

class NativeWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void mapsMaximizedWithItsTitle();
  void noticeIsModalOverTheWindow();
  void drawingOfARun();
};

void NativeWindow::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("STOKES_EXPECTED_PLATFORM"));
  QApplication::setStyle(QStringLiteral("Fusion"));
}

void NativeWindow::mapsMaximizedWithItsTitle() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QWidget* window = bench.window();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  // The window manager or compositor has made the frame, title bar included, fill the screen.
  QVERIFY2(runUntil([&] { return window->frameGeometry().size() == window->screen()->availableGeometry().size(); }, 5000),
           qPrintable(QStringLiteral("frame %1 x %2").arg(window->frameGeometry().width()).arg(window->frameGeometry().height())));
  QVERIFY(window->windowState() & Qt::WindowMaximized);
  QCOMPARE(window->windowHandle()->title(), QStringLiteral("МЕТОД СТОКСА"));
  QCOMPARE(window->focusWidget(), bench.widget("Command1")); // it has the focus once the window is active
}

// The real box, over the window and blocking it: a click on "ВКЛ" behind it starts nothing.
void NativeWindow::noticeIsModalOverTheWindow() {
  BenchFixture bench;
  forms::testing::setMessageBox(nullptr);
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  QMessageBox* box = nullptr;
  QWindow* parent = nullptr;
  bool exposed = false;
  bool blocked = false;
  QTimer::singleShot(0, this, [&] {
    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    exposed = QTest::qWaitForWindowExposed(box);
    parent = box->windowHandle()->transientParent();
    // Through the window, as the window system delivers a click, which is where modality blocks it.
    QWidget* start = bench.widget("Command1");
    QTest::mouseClick(bench.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      start->mapTo(bench.window(), start->rect().center()));
    blocked = bench.timersOff();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  QTest::mouseDClick(bench.widget("Label9"), Qt::LeftButton);
  QVERIFY(box);
  QVERIFY(exposed);
  QCOMPARE(parent, bench.window()->windowHandle());
  QVERIFY(blocked);
  QVERIFY(!QApplication::activeModalWidget());
  QWidget* start = bench.widget("Command1"); // with the notice closed, the same click starts the run
  QTest::mouseClick(bench.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    start->mapTo(bench.window(), start->rect().center()));
  QVERIFY(bench.timersOn());
}

// 20 degrees, started, 400 fall ticks and a stopwatch tick at 4 s: ball, marks, display, options.
void NativeWindow::drawingOfARun() {
  BenchFixture bench;
  forms::testing::show(bench.form());
  QVERIFY(QTest::qWaitForWindowExposed(bench.window()));
  QTest::mouseClick(bench.option(2), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);
  for (int i = 0; i < 400; ++i) bench.tick("Timer2");
  bench.now += 4;
  bench.tick("Timer1");
  QTest::mouseClick(bench.widget("Command2"), Qt::LeftButton);
  QCOMPARE(bench.text("Tim"), std::string("4"));
  bench.widget("Command1")->setFocus(); // where the focus is on every platform, active or not
  QApplication::processEvents();

  // Every control and what lies between them, at scale 1.
  QWidget* window = bench.window();
  QCOMPARE(window->devicePixelRatio(), 1.0);
  const QImage drawing = window->grab(QRect(QPoint(0, 0), window->childrenRect().bottomRight())).toImage();
  const QString path = qEnvironmentVariable("STOKES_DRAWING");
  QVERIFY2(!path.isEmpty(), "STOKES_DRAWING names no file");
  QVERIFY(drawing.save(path));
}

QTEST_MAIN(NativeWindow)
#include "tst_native_window.moc"
