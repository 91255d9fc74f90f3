// What the controls keep of an earlier drawing (a text box's panel, the ball's circle, a label's
// lines, a frame's caption width) and the parts of a repaint that they leave alone (a frame's
// border, the inside of a transparent shape) stay right after every change of what they were drawn
// from: a window drawn, changed and drawn again shows what a window built fresh in that state
// shows, and a repaint of a few pixels paints them as a repaint of the whole window does.
//
// The suite runs on two offscreen screens side by side, of device pixel ratio 1 and 2
// (two-screens.json), so that a window can move from one to the other while the program runs.

#include "bench_fixture.h"
#include "drawing_probes.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmapCache>
#include <QScreen>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

using Step = std::function<void(BenchFixture&)>;
Q_DECLARE_METATYPE(Step)

namespace {

QScreen* screenOfRatio(qreal ratio) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->devicePixelRatio() == ratio) return screen;
  return nullptr;
}

void moveToScreen(BenchFixture& bench, qreal ratio) {
  bench.window()->move(screenOfRatio(ratio)->geometry().topLeft() + QPoint(20, 20));
  QCoreApplication::processEvents();
  QCOMPARE(bench.window()->devicePixelRatioF(), ratio);
}

// The bench shown and active, at the size that shows every control, the focus on ВКЛ, a time on
// the display.
void show(BenchFixture& bench) {
  bench.form().textBox("Tim").setText("4,5");
  QWidget* window = bench.window();
  window->resize(kPictureSize);
  window->show();
  QCoreApplication::processEvents(); // the window system's own activation of the new window, before the test's
  QApplication::setActiveWindow(window);
  bench.widget("Command1")->setFocus(Qt::OtherFocusReason);
}

// The bench shown and brought into a state without being drawn on the way: its first drawing shows
// that state.
void prepare(BenchFixture& bench, std::initializer_list<Step> steps) {
  bench.window()->setUpdatesEnabled(false);
  show(bench);
  for (const auto& step : steps) step(bench);
  QCoreApplication::processEvents();
  bench.window()->setUpdatesEnabled(true);
}

QImage picture(BenchFixture& bench) { return bench.window()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The window drawn as the program draws it, after the repaints that are due, and grabbed.
QImage drawn(BenchFixture& bench) {
  QCoreApplication::processEvents();
  return picture(bench);
}

// The controls in front at the given device pixels of the window's picture: for each pixel the
// smallest visible control that holds it.
QStringList controlsAt(BenchFixture& bench, const QList<QPoint>& pixels) {
  std::vector<std::pair<QString, QRect>> places;
  const forms::FormLayout& layout = bench::labor10Layout();
  auto add = [&](std::string_view name) {
    QWidget* widget = bench.widget(name);
    if (widget && widget->isVisibleTo(bench.window()))
      places.emplace_back(QString::fromUtf8(name.data(), qsizetype(name.size())),
                          QRect(widget->mapTo(bench.window(), QPoint()), widget->size()));
  };
  for (const forms::ControlRow& row : layout.controls) add(row.name);
  for (const forms::ShapeRow& row : layout.shapes) add(row.name);
  for (const forms::LineRow& row : layout.lines) add(row.name);
  const qreal ratio = bench.window()->devicePixelRatioF();
  QStringList names;
  for (const QPoint& pixel : pixels) {
    const QPoint logical(int(pixel.x() / ratio), int(pixel.y() / ratio));
    const QString* smallest = nullptr;
    qint64 area = 0;
    for (const auto& [name, place] : places)
      if (place.contains(logical) && (!smallest || qint64(place.width()) * place.height() < area)) {
        smallest = &name;
        area = qint64(place.width()) * place.height();
      }
    const QString name = smallest ? *smallest : QStringLiteral("the window's back");
    if (!names.contains(name)) names << name;
  }
  return names;
}

QString describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class DrawingCaches : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void changes_data();
  void changes();
  void partialRepaints_data();
  void partialRepaints();

 private:
  QPalette palette_;
  std::unique_ptr<QWidget> otherWindow_;
};

void DrawingCaches::initTestCase() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setCursorFlashTime(0); // the display's text cursor does not blink between the pictures
  QVERIFY2(screenOfRatio(1) && screenOfRatio(2),
           "two screens of ratio 1 and 2 (QT_QPA_PLATFORM=offscreen:configfile=two-screens.json)");
  palette_ = QApplication::palette();
}

void DrawingCaches::cleanup() {
  QApplication::setPalette(palette_);
  otherWindow_.reset();
}

// Each row brings the window into a state, draws it twice (the second drawing copies what the first
// kept), makes one change and draws it again.
void DrawingCaches::changes_data() {
  QTest::addColumn<Step>("before");
  QTest::addColumn<Step>("change");
  const auto focus = [](const char* control) -> Step {
    return [control](BenchFixture& bench) { bench.widget(control)->setFocus(Qt::OtherFocusReason); };
  };
  const auto enable = [](const char* control, bool enabled) -> Step {
    return [control, enabled](BenchFixture& bench) { bench.widget(control)->setEnabled(enabled); };
  };
  const auto onScreen = [](qreal ratio) -> Step {
    return [ratio](BenchFixture& bench) { moveToScreen(bench, ratio); };
  };
  const Step nothing = [](BenchFixture&) {};
  const Step otherWindowActive = [this](BenchFixture&) {
    otherWindow_ = std::make_unique<QWidget>();
    otherWindow_->show();
    QApplication::setActiveWindow(otherWindow_.get());
  };
  const Step desktopPalette = [](BenchFixture&) { // another desktop theme
    QPalette colours = QApplication::palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 160));
    colours.setColor(QPalette::ButtonText, QColor(160, 0, 0));
    colours.setColor(QPalette::Highlight, QColor(0, 160, 0));
    colours.setColor(QPalette::Light, QColor(255, 255, 160));
    colours.setColor(QPalette::Dark, QColor(96, 0, 96));
    colours.setColor(QPalette::Mid, QColor(0, 96, 96));
    colours.setColor(QPalette::Shadow, QColor(96, 96, 0));
    QApplication::setPalette(colours);
  };
  const Step largerFonts = [](BenchFixture& bench) {
    for (const char* control : {"Frame1", "Label1"}) {
      QFont font = bench.widget(control)->font();
      font.setPixelSize(font.pixelSize() + 5);
      bench.widget(control)->setFont(font);
    }
  };

  QTest::newRow("the display takes the focus") << nothing << focus("Tim");
  QTest::newRow("the display loses the focus") << focus("Tim") << focus("Command2");
  QTest::newRow("the display disabled with the focus") << focus("Tim") << enable("Tim", false);
  QTest::newRow("the window behind another") << nothing << otherWindowActive;
  QTest::newRow("the desktop's palette changed") << nothing << desktopPalette;
  QTest::newRow("moved to the screen of ratio 2") << nothing << onScreen(2);
  QTest::newRow("moved back to the screen of ratio 1") << onScreen(2) << onScreen(1);
  QTest::newRow("the display takes the focus at ratio 2") << onScreen(2) << focus("Tim");
  QTest::newRow("the ball falls") << nothing
                                  << Step([](BenchFixture& bench) { bench.form().shape("Shape4").setTop(3000); });
  QTest::newRow("the diameter's readout changed")
      << nothing << Step([](BenchFixture& bench) { bench.form().label("D").setCaption(" 16"); });
  QTest::newRow("a frame's and a label's font larger") << nothing << largerFonts;
}

void DrawingCaches::changes() {
  QFETCH(Step, before);
  QFETCH(Step, change);
  QPixmapCache::clear();
  QImage changed;
  {
    BenchFixture bench;
    prepare(bench, {before});
    drawn(bench);
    const QImage unchanged = drawn(bench);
    change(bench);
    changed = drawn(bench);
    QVERIFY2(changed != unchanged, "the change shows nowhere in the window");
  }
  QPixmapCache::clear(); // the fresh window keeps nothing from the other one
  BenchFixture bench;
  prepare(bench, {before, change});
  const QImage fresh = picture(bench);
  QCOMPARE(changed.size(), fresh.size());

  QList<QPoint> differing;
  QRect where;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x)
      if (changed.pixel(x, y) != fresh.pixel(x, y)) {
        differing << QPoint(x, y);
        where |= QRect(x, y, 1, 1);
      }
  if (differing.isEmpty()) return;
  const QDir out(QDir::current().absoluteFilePath(QStringLiteral("cache-differences")));
  QDir().mkpath(out.path());
  const QString base = out.filePath(QString::fromUtf8(QTest::currentDataTag()).replace(' ', '-'));
  changed.save(base + QStringLiteral(".changed.png"));
  fresh.save(base + QStringLiteral(".fresh.png"));
  QFAIL(qPrintable(QStringLiteral("%1 pixels differ from a window drawn fresh in that state, in %2 (within %3, device "
                                  "pixels); pictures: %4.{changed,fresh}.png")
                       .arg(differing.size()).arg(controlsAt(bench, differing).join(QStringLiteral(", ")))
                       .arg(describe(where), base)));
}

// A repaint of one line of pixels across an edge of a frame or of the transparent vessel, at each
// depth from two pixels outside the edge to well inside the border: every pixel of it comes out
// as in a repaint of the whole window, the border's too, at either ratio.
void DrawingCaches::partialRepaints_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QPoint>("inwards"); // from the edge into the control
  for (const char* control : {"Frame1", "Frame2", "Frame3", "Frame4", "Shape1"})
    for (const auto& [edge, inwards] : {std::pair{"top", QPoint(0, 1)}, {"bottom", QPoint(0, -1)},
                                        {"left", QPoint(1, 0)}, {"right", QPoint(-1, 0)}})
      QTest::newRow(qPrintable(QStringLiteral("%1, %2 edge").arg(control, edge))) << control << inwards;
}

void DrawingCaches::partialRepaints() {
  QFETCH(QString, control);
  QFETCH(QPoint, inwards);
  constexpr int kLength = 24; // pixels of a line along the edge
  BenchFixture bench;
  show(bench);
  QWidget* window = bench.window();
  QWidget* widget = bench.widget(control.toStdString());
  const QRect place(widget->mapTo(window, QPoint()), widget->size());
  for (const qreal ratio : {1.0, 2.0}) {
    moveToScreen(bench, ratio);
    const QImage full = drawn(bench);
    QImage partial(full.size(), QImage::Format_RGB32); // what a repaint leaves undrawn shows in magenta
    partial.setDevicePixelRatio(ratio);
    // Lines along the edge, about its middle and from near its first corner (a frame's caption).
    const bool across = inwards.y() != 0;
    const QPoint edge = inwards.y() < 0 ? place.bottomLeft() : inwards.x() < 0 ? place.topRight() : place.topLeft();
    const QPoint along = across ? QPoint(1, 0) : QPoint(0, 1);
    const int length = across ? place.width() : place.height();
    std::vector<std::pair<QRect, int>> lines; // and their depth from the edge
    for (const int from : {length / 2 - kLength / 2, 12})
      for (int depth = -2; depth <= 14; ++depth)
        lines.emplace_back(QRect(edge + along * from + inwards * depth, across ? QSize(kLength, 1) : QSize(1, kLength)),
                           depth);
    for (const auto& [repainted, depth] : lines) {
      // Drawn where the window's own repaint would draw it: the painter's pixel grid, and with it
      // the blending of a gradient's or a glyph's edge, is the window's.
      const QRect pixels(repainted.topLeft() * ratio, repainted.size() * ratio);
      for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) partial.setPixelColor(x, y, Qt::magenta);
      window->render(&partial, repainted.topLeft(), QRegion(repainted));
      QList<QPoint> differing;
      for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
          if (partial.pixel(x, y) != full.pixel(x, y)) differing << QPoint(x, y);
      if (differing.isEmpty()) continue;
      const QPoint at = differing.first();
      QFAIL(qPrintable(QStringLiteral("a repaint of the pixels %1 (%2 from the edge, ratio %3) differs from a repaint "
                                      "of the whole window in %4 of %5 device pixels, in %6; at %7,%8 it shows %9, the "
                                      "whole repaint %10 (%11 is left undrawn)")
                           .arg(describe(repainted)).arg(depth).arg(ratio).arg(differing.size())
                           .arg(pixels.width() * pixels.height()).arg(controlsAt(bench, differing).join(", "))
                           .arg(at.x()).arg(at.y()).arg(partial.pixelColor(at).name(), full.pixelColor(at).name(),
                                                        QColor(Qt::magenta).name())));
    }
  }
}

QTEST_MAIN(DrawingCaches)
#include "tst_drawing_caches.moc"
