// The window's picture in a few states, compared pixel for pixel with the pictures stored in
// tests/reference/ (one set per device pixel ratio: the suite runs at QT_SCALE_FACTOR 1 and 2).
// A difference fails and writes the picture drawn and a picture of the differences next to the
// suite's output. With STOKES_UPDATE_REFERENCE=1 the suite writes the pictures it draws into
// tests/reference/ instead (make reference-pictures); a changed picture is reviewed like code.
//
// The picture depends on the style, the fonts and the clock; all three are pinned: Fusion, the
// runtime's substitute for the layout's fonts (Liberation Sans, checked here), and the test clock.

#include "bench_fixture.h"
#include "drawing_probes.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

namespace {

bool updating() { return qEnvironmentVariableIntValue("STOKES_UPDATE_REFERENCE") == 1; }

// The file of a state's picture at this ratio, e.g. tests/reference/start@2x.png.
QString referenceFile(const QString& state) {
  return QStringLiteral(STOKES_REFERENCE_DIR "/%1@%2x.png").arg(state).arg(qRound(qApp->devicePixelRatio()));
}

// Differing pixels in red over a faded copy of the reference.
QImage differences(const QImage& reference, const QImage& actual, int* count, QRect* where) {
  QImage marked = reference.convertToFormat(QImage::Format_RGB32);
  *count = 0;
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x) {
      const QRgb expected = reference.pixel(x, y);
      if (expected == actual.pixel(x, y)) {
        const int grey = 160 + qGray(expected) * 95 / 255;
        marked.setPixel(x, y, qRgb(grey, grey, grey));
      } else {
        marked.setPixel(x, y, qRgb(255, 0, 0));
        ++*count;
        *where |= QRect(x, y, 1, 1);
      }
    }
  return marked;
}

} // namespace

class ReferencePictures : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void atStart();
  void diameter16At30Degrees();
  void duringAFall();
  void afterReset();

 private:
  // The bench shown and active, the window at the size that shows every control, the focus on the
  // first control of the tab order.
  std::unique_ptr<BenchFixture> shown();
  void compare(BenchFixture& bench, const QString& state);
  void compare(const QImage& actual, const QString& state, const QString& when);
  void fall(BenchFixture& bench);
};

void ReferencePictures::initTestCase() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  BenchFixture bench;
  for (const char* control : {"Label1", "Label9", "D", "Tim", "Command1"}) {
    const QFontInfo font(bench.widget(control)->font());
    QVERIFY2(font.family() == QStringLiteral("Liberation Sans"),
             qPrintable(QStringLiteral("%1 draws with %2; the pictures are drawn with Liberation Sans (fonts-liberation2)")
                            .arg(control, font.family())));
  }
}

std::unique_ptr<BenchFixture> ReferencePictures::shown() {
  auto bench = std::make_unique<BenchFixture>();
  QWidget* window = bench->window();
  window->resize(kPictureSize);
  window->show();
  QApplication::setActiveWindow(window);
  bench->widget("Command1")->setFocus(Qt::OtherFocusReason);
  return bench;
}

// The window is drawn twice: the second time, controls copy what they kept of the first drawing.
void ReferencePictures::compare(BenchFixture& bench, const QString& state) {
  QCoreApplication::sendPostedEvents();
  const QImage first = bench.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage again = bench.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  compare(first, state, QStringLiteral("drawn first"));
  if (!QTest::currentTestFailed()) compare(again, state, QStringLiteral("drawn again"));
}

void ReferencePictures::compare(const QImage& actual, const QString& state, const QString& when) {
  const QString file = referenceFile(state);
  if (updating()) {
    if (when != QStringLiteral("drawn first")) return;
    QVERIFY2(actual.save(file), qPrintable(file));
    qInfo("wrote %s", qPrintable(file));
    return;
  }
  QImage reference(file);
  QVERIFY2(!reference.isNull(), qPrintable(QStringLiteral("no reference picture %1 (make reference-pictures)").arg(file)));
  reference = reference.convertToFormat(QImage::Format_RGB32);
  // Pictures of an earlier failure go, so that what lies there belongs to this run.
  const QDir out(QDir::current().absoluteFilePath(QStringLiteral("reference-differences")));
  const QString base = QFileInfo(file).completeBaseName();
  const QString drawn = out.filePath(base + QStringLiteral(".actual.png"));
  const QString diff = out.filePath(base + QStringLiteral(".diff.png"));
  QFile::remove(drawn);
  QFile::remove(diff);
  if (reference.size() != actual.size()) {
    QDir().mkpath(out.path());
    actual.save(drawn);
    QFAIL(qPrintable(QStringLiteral("%1 (%7): drawn %2 x %3, the reference is %4 x %5; drawn: %6").arg(file)
                         .arg(actual.width()).arg(actual.height()).arg(reference.width()).arg(reference.height())
                         .arg(drawn, when)));
  }
  int count = 0;
  QRect where;
  const QImage marked = differences(reference, actual, &count, &where);
  if (count == 0) return;
  QDir().mkpath(out.path());
  actual.save(drawn);
  marked.save(diff);
  QFAIL(qPrintable(QStringLiteral("%1 pixels differ from %2 (%9), within %3,%4 %5 x %6 (device pixels); drawn: "
                                  "%7, differences in red: %8")
                       .arg(count).arg(file).arg(where.x()).arg(where.y()).arg(where.width()).arg(where.height())
                       .arg(drawn, diff, when)));
}

void ReferencePictures::atStart() {
  const auto bench = shown();
  compare(*bench, QStringLiteral("start"));
}

// Two steps of the upper arrow and a click on 30 degrees: D shows " 16", mark 2 moves to its place
// for 30 degrees and diameter 16, the other options hide.
void ReferencePictures::diameter16At30Degrees() {
  const auto bench = shown();
  auto* bar = qobject_cast<QScrollBar*>(bench->widget("VScroll1"));
  for (int step = 0; step < 2; ++step)
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, scrollBarPart(bar, QStyle::SC_ScrollBarSubLine));
  QTest::mouseClick(bench->option(3), Qt::LeftButton);
  QCOMPARE(bench->caption("D"), std::string(" 16"));
  QCOMPARE(bench->top("Shape5"), 5280.0f);
  compare(*bench, QStringLiteral("diameter-16-30-degrees"));
}

// At 20 degrees, started at ten in the morning: 400 fall ticks of 3 twips and a stopwatch tick
// four and a half seconds later.
void ReferencePictures::fall(BenchFixture& bench) {
  QTest::mouseClick(bench.option(2), Qt::LeftButton);
  QTest::mouseClick(bench.widget("Command1"), Qt::LeftButton);
  for (int tick = 0; tick < 400; ++tick) QVERIFY(bench.tick("Timer2"));
  bench.now += 4.5f;
  QVERIFY(bench.tick("Timer1"));
  QCOMPARE(bench.top("Shape4"), 1560.0f + 1200.0f);
  QCOMPARE(bench.text("Tim"), std::string("4,5"));
}

void ReferencePictures::duringAFall() {
  const auto bench = shown();
  fall(*bench);
  compare(*bench, QStringLiteral("falling"));
}

void ReferencePictures::afterReset() {
  const auto bench = shown();
  fall(*bench);
  QTest::mouseClick(bench->widget("Command2"), Qt::LeftButton);
  QTest::mouseClick(bench->widget("Command3"), Qt::LeftButton);
  QCOMPARE(bench->text("Tim"), std::string("0"));
  compare(*bench, QStringLiteral("after-reset"));
}

QTEST_MAIN(ReferencePictures)
#include "tst_reference_pictures.moc"
