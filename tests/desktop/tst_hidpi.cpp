// The window on a screen of device pixel ratio 2 (the suite runs with QT_SCALE_FACTOR=2): the same
// picture as at ratio 1, twice as large. Each probe of the drawing suite is a full 2 x 2 block of
// its colour, so edges and outlines stay sharp, and text is drawn at the doubled size, not enlarged.

#include "bench_fixture.h"
#include "drawing_probes.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// The rectangle of the dark pixels of a picture.
QRect ink(const QImage& picture) {
  QRect found;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixelColor(x, y).lightness() < 100) found |= QRect(x, y, 1, 1);
  return found;
}

// A control drawn at ratio 1 and at ratio 2, as the screen shows it.
QImage drawn(QWidget* widget, qreal ratio) {
  QImage picture(widget->size() * ratio, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  widget->render(&picture);
  return picture;
}

} // namespace

class HiDpi : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void probes_data();
  void probes();
  void textDrawnAtTheDoubledSize_data();
  void textDrawnAtTheDoubledSize();
  void captionsBreakAsAtRatioOne_data();
  void captionsBreakAsAtRatioOne();

 private:
  std::unique_ptr<BenchFixture> bench_;
  QImage picture_;
};

void HiDpi::initTestCase() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  QCOMPARE(qApp->devicePixelRatio(), 2.0);
  bench_ = std::make_unique<BenchFixture>();
  bench_->window()->resize(kPictureSize);
  picture_ = bench_->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(picture_.devicePixelRatio(), 2.0);
  QCOMPARE(picture_.size(), kPictureSize * 2);
}

void HiDpi::probes_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QColor>("colour");
  for (const DrawingProbe& probe : drawingProbes()) QTest::newRow(probe.what) << probe.at << probe.colour;
}

void HiDpi::probes() {
  QFETCH(QPoint, at);
  QFETCH(QColor, colour);
  for (const QPoint& part : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
    QCOMPARE(picture_.pixelColor(at * 2 + part), colour);
}

void HiDpi::textDrawnAtTheDoubledSize_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<int>("border"); // logical pixels of border around the text, left out of the measure
  QTest::newRow("title, 24 points") << "Label9" << 0;
  QTest::newRow("diameter readout, bold") << "D" << 1;
  QTest::newRow("stopwatch heading, 9.75 points") << "Label1" << 0;
  QTest::newRow("default font") << "Label10" << 0;
}

// The text stands where it stands at ratio 1 and is twice as large, and it is drawn with the
// doubled font: an enlarged picture of the small text would be made of uniform 2 x 2 blocks.
void HiDpi::textDrawnAtTheDoubledSize() {
  QFETCH(QString, label);
  QFETCH(int, border);
  QWidget* widget = bench_->widget(label.toStdString());
  const QRect text = widget->rect().adjusted(border, border, -border, -border);
  const QRect small = ink(drawn(widget, 1).copy(text));
  const QImage large = drawn(widget, 2).copy(QRect(text.topLeft() * 2, text.size() * 2));
  const QRect big = ink(large);
  QVERIFY(!small.isEmpty());
  const QRect doubled(small.topLeft() * 2, small.size() * 2);
  for (const auto& [edge, expected] : {std::pair{big.left(), doubled.left()}, {big.top(), doubled.top()},
                                        {big.right(), doubled.right()}, {big.bottom(), doubled.bottom()}})
    QVERIFY2(std::abs(edge - expected) <= 3, qPrintable(QStringLiteral("ink %1 x %2 at ratio 2, %3 x %4 at ratio 1")
                                                            .arg(big.width()).arg(big.height())
                                                            .arg(small.width()).arg(small.height())));
  int inked = 0, mixed = 0;
  for (int y = big.top() & ~1; y < big.bottom(); y += 2)
    for (int x = big.left() & ~1; x < big.right(); x += 2) {
      const QRgb block[] = {large.pixel(x, y), large.pixel(x + 1, y), large.pixel(x, y + 1), large.pixel(x + 1, y + 1)};
      if (std::none_of(std::begin(block), std::end(block), [](QRgb c) { return qGray(c) < 100; })) continue;
      ++inked;
      if (std::any_of(std::begin(block), std::end(block), [&](QRgb c) { return c != block[0]; })) ++mixed;
    }
  QVERIFY2(mixed * 8 > inked, qPrintable(QStringLiteral("%1 of %2 inked blocks mixed").arg(mixed).arg(inked)));
}

// Line breaks are measured in logical pixels, so every label breaks its caption as at ratio 1.
void HiDpi::captionsBreakAsAtRatioOne_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QStringList>("lines");
  for (const CaptionBreaks& expected : captionBreaks()) QTest::newRow(expected.label) << expected.label << expected.lines;
}

void HiDpi::captionsBreakAsAtRatioOne() {
  QFETCH(QString, label);
  QFETCH(QStringList, lines);
  QCOMPARE(forms::testing::captionLines(bench_->form(), label.toStdString()), lines);
}

QTEST_MAIN(HiDpi)
#include "tst_hidpi.moc"
