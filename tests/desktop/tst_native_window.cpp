// The bench on the display platform of the session, X or Wayland, as a student's desktop shows it:
// the toolkit takes the platform that STOKES_EXPECTED_PLATFORM names by itself, the window maps
// maximized with its title, the ownership notice is modal over it, and a run draws at scale 1 the
// picture that the window system shows and that tests/desktop/native-windows compares across the
// platforms (written to STOKES_DRAWING).

#include "bench/ownership_notice.h"
#include "bench_fixture.h"
#include "real_events.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// What the window system shows of an area of the window.
QImage screenPixels(QWidget* window, const QRect& area) {
  if (QGuiApplication::platformName() != QStringLiteral("wayland")) {
    return window->screen()->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
        .toImage().convertToFormat(QImage::Format_RGB32);
  }
  // A Wayland client cannot read the screen; weston's screenshooter (weston --debug) can.
  QTemporaryDir folder;
  QProcess shooter;
  shooter.setWorkingDirectory(folder.path());
  shooter.start(QStringLiteral("weston-screenshooter"), {});
  runUntil([&] { return shooter.state() == QProcess::NotRunning; }, kPatience);
  const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
  if (shots.size() != 1) return {};
  // A Wayland client knows no place on the screen; maximized, its frame (the toolkit's title bar
  // and border around the client area) fills the screen from its corner.
  const QMargins frame = window->windowHandle()->frameMargins();
  const QPoint origin(frame.left(), frame.top());
  return QImage(QDir(folder.path()).filePath(shots.front())).copy(area.translated(origin)).convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

} // namespace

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
  QVERIFY(QTest::qWaitForWindowExposed(window, kPatience));
  // The window manager or compositor has made the frame, title bar included, fill the screen.
  QVERIFY2(runUntil([&] { return window->frameGeometry().size() == window->screen()->availableGeometry().size(); }, kPatience),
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
  QVERIFY(QTest::qWaitForWindowExposed(bench.window(), kPatience));
  QMessageBox* box = nullptr;
  QWindow* parent = nullptr;
  bool exposed = false;
  bool blocked = false;
  QTimer::singleShot(0, this, [&] {
    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    exposed = QTest::qWaitForWindowExposed(box, kPatience);
    parent = box->windowHandle()->transientParent();
    // Through the window, as the window system delivers a click, which is where modality blocks it.
    QWidget* start = bench.widget("Command1");
    QTest::mouseClick(bench.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      start->mapTo(bench.window(), start->rect().center()));
    blocked = bench.timersOff();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  mouseDoubleClick(bench.widget("Label9"));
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
  QVERIFY(QTest::qWaitForWindowExposed(bench.window(), kPatience));
  QTest::mouseClick(bench.option(2), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);
  for (int i = 0; i < 400; ++i) bench.tick("Timer2");
  bench.now += 4;
  bench.tick("Timer1");
  QTest::mouseClick(bench.widget("Command2"), Qt::LeftButton);
  QCOMPARE(bench.text("Tim"), std::string("4"));
  // The window active, with the focus and its mark on ВКЛ, as on a desktop. (A headless compositor
  // has no keyboard, so it never activates a window; the toolkit is told instead.)
  if (!bench.window()->isActiveWindow()) QApplication::setActiveWindow(bench.window());
  bench.widget("Command1")->setFocus();
  QVERIFY(bench.widget("Command1")->hasFocus());
  QApplication::processEvents();

  // Every control and what lies between them, at scale 1.
  QWidget* window = bench.window();
  QCOMPARE(window->devicePixelRatio(), 1.0);
  const QRect area(QPoint(0, 0), window->childrenRect().bottomRight());
  const QImage drawing = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
  const QString path = qEnvironmentVariable("STOKES_DRAWING");
  QVERIFY2(!path.isEmpty(), "STOKES_DRAWING names no file");
  QVERIFY(drawing.save(path));

  // And the window system shows those pixels: the X server's content of the window, or the
  // compositor's screen, the window's client area inside the toolkit's own title bar and border.
  QImage shown;
  const bool same = runUntil([&] {
    shown = screenPixels(window, area);
    return shown == drawing;
  }, kPatience);
  QVERIFY2(same, qPrintable(QStringLiteral("the screen shows %1 differing pixels").arg(differingPixels(shown, drawing))));
}

QTEST_MAIN(NativeWindow)
#include "tst_native_window.moc"
