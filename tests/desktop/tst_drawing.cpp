// Pixel probes on a picture of the window: a wrong position, colour or drawing order shows here.

#include "bench_fixture.h"
#include "drawing_probes.h"
#include "runtime/qt/qt_caption_wrap.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

class Drawing : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void probes_data();
  void probes();
  void framesCarryRedCaptions();
  void optionCaptionDoesNotShow();
  void ballMovesWithItsTop();
  void wrappingRule_data();
  void wrappingRule();
  void referenceTableStandsInTwoColumns();
  void diameterPromptCentresItsWords();
  void sameWithOnlyDejaVuFonts();
  void titleGlyphsWhole();
  void captionBreaks_data();
  void captionBreaks();
  void widthsAcross_data();
  void widthsAcross();
  void textPlacedAndColoured_data();
  void textPlacedAndColoured();
  void pressedLook_data();
  void pressedLook();

 private:
  QImage grab(BenchFixture& bench);
  std::unique_ptr<BenchFixture> bench_;
  QImage picture_;
};

QImage Drawing::grab(BenchFixture& bench) {
  bench.window()->resize(kPictureSize);
  return bench.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Drawing::initTestCase() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  bench_ = std::make_unique<BenchFixture>();
  picture_ = grab(*bench_);
}

void Drawing::probes_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QColor>("colour");
  for (const DrawingProbe& probe : drawingProbes()) QTest::newRow(probe.what) << probe.at << probe.colour;
}

void Drawing::probes() {
  QFETCH(QPoint, at);
  QFETCH(QColor, colour);
  QCOMPARE(picture_.pixelColor(at), colour);
}

void Drawing::framesCarryRedCaptions() {
  for (const QPoint& frame : {kFrame1, kFrame3}) {
    int red = 0;
    for (int x = frame.x(); x < frame.x() + 120; ++x)
      for (int y = frame.y(); y < frame.y() + 12; ++y) {
        const QColor c = picture_.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
      }
    QVERIFY2(red > 20, "no red caption in the top edge of the frame");
  }
}

// Option1 is only as wide as its button mark: no dark pixel of the caption "Option1" shows
// between the mark and the option's right edge.
void Drawing::optionCaptionDoesNotShow() {
  const QRect option = bench_->option(1)->geometry().translated(bench_->widget("Frame4")->mapTo(bench_->window(), QPoint()));
  for (int x = option.left() + 15; x <= option.right(); ++x)
    for (int y = option.top(); y <= option.bottom(); ++y) QVERIFY(picture_.pixelColor(x, y).lightness() > 150);
}

void Drawing::ballMovesWithItsTop() {
  BenchFixture bench;
  bench.form().shape("Shape4").setTop(3000);
  const QImage moved = grab(bench);
  QCOMPARE(moved.pixelColor(380, 108), QColor(255, 128, 0)); // gone from the start position
  QCOMPARE(moved.pixelColor(380, 204), QColor(64, 64, 64));  // Top 3000 twips is pixel 200
}

// The rule in units of one character of a fixed-pitch font.
void Drawing::wrappingRule_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("width");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("fits") << "ab cd" << 5 << QStringList{"ab cd"};
  QTest::newRow("breaks at a blank") << "aaa bbb" << 3 << QStringList{"aaa", "bbb"};
  QTest::newRow("last blank that fits") << "aa bb cc" << 5 << QStringList{"aa bb", "cc"};
  QTest::newRow("blanks after the break indent") << "aa     bb" << 4 << QStringList{"aa  ", "  bb"};
  QTest::newRow("a run of blanks makes an empty line") << "aaa  bbb" << 3 << QStringList{"aaa", "", "bbb"};
  QTest::newRow("leading blanks kept") << "   ab" << 5 << QStringList{"   ab"};
  QTest::newRow("word wider than the label") << "aaaaa b" << 3 << QStringList{"aaaaa", "b"};
  QTest::newRow("empty") << "" << 3 << QStringList{};
}

void Drawing::wrappingRule() {
  QFETCH(QString, caption);
  QFETCH(int, width);
  QFETCH(QStringList, lines);
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setPixelSize(10);
  const QFontMetrics metrics(mono);
  QCOMPARE(metrics.horizontalAdvance(QStringLiteral("a")), metrics.horizontalAdvance(QStringLiteral(" ")));
  QCOMPARE(forms::wrapCaption(caption, width * metrics.horizontalAdvance(QStringLiteral("a")), metrics), lines);
}

namespace {

// The numbers of a table column by the line they stand on.
QMap<int, QString> numbersByLine(const QStringList& lines) {
  QMap<int, QString> numbers;
  for (int i = 0; i < lines.size(); ++i)
    if (!lines[i].trimmed().isEmpty()) numbers[i] = lines[i].trimmed();
  return numbers;
}

} // namespace

// The narrow labels of the reference table break one number a line, and the two columns' rows
// stand level with each other.
void Drawing::referenceTableStandsInTwoColumns() {
  QCOMPARE(QFontInfo(bench_->widget("Label7")->font()).family(), QStringLiteral("Liberation Sans"));
  const auto temperatures = numbersByLine(forms::testing::captionLines(bench_->form(), "Label7"));
  const auto coefficients = numbersByLine(forms::testing::captionLines(bench_->form(), "Label8"));
  QCOMPARE(temperatures.values(), (QList<QString>{"10", "20", "30", "50"}));
  QCOMPARE(coefficients.values(), (QList<QString>{"2,44", "0,98", "0,45", "0,13"}));
  QCOMPARE(temperatures.keys(), coefficients.keys());
  const int lineHeight = QFontMetrics(bench_->widget("Label8")->font()).height();
  QVERIFY(coefficients.lastKey() * lineHeight + lineHeight <= bench_->widget("Label8")->height());
}

void Drawing::diameterPromptCentresItsWords() {
  const QStringList lines = forms::testing::captionLines(bench_->form(), "Label2");
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0].trimmed(), QStringLiteral("ВЫБЕРИТЕ"));
  QCOMPARE(lines[1].trimmed(), QStringLiteral("ЗНАЧЕНИЕ"));
  QCOMPARE(lines[2].trimmed(), QStringLiteral("ДИАМЕТРА ШАРИКА"));
  QVERIFY(lines[0].startsWith(QStringLiteral("         ")) && lines[1].startsWith(QStringLiteral("   ")));
  QVERIFY(3 * QFontMetrics(bench_->widget("Label2")->font()).height() <= bench_->widget("Label2")->height());
}

// On a machine whose only fonts are DejaVu the window is drawn in the embedded font all the same:
// every label breaks its caption as here and the picture is the same to the pixel.
void Drawing::sameWithOnlyDejaVuFonts() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QProcess drawer;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("FONTCONFIG_FILE"), QStringLiteral(STOKES_FONTS_DEJAVU_ONLY));
  drawer.setProcessEnvironment(environment);
  drawer.start(QStringLiteral(STOKES_DRAW_WINDOW), {folder.filePath(QStringLiteral("window.png"))});
  QVERIFY(drawer.waitForFinished(60000));
  QCOMPARE(drawer.exitCode(), 0);
  QStringList report = QString::fromUtf8(drawer.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QVERIFY(!report.isEmpty());
  QCOMPARE(report.takeFirst(), QStringLiteral("system font Liberation Sans: no"));

  QStringList here;
  for (const forms::ControlRow& row : bench::labor10Layout().controls) {
    if (row.kind != forms::ControlKind::Label) continue;
    here << QStringLiteral("%1 in %2: %3")
                .arg(QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size())), QFontInfo(bench_->widget(row.name)->font()).family(),
                     forms::testing::captionLines(bench_->form(), row.name).join(QLatin1Char('|')));
  }
  QCOMPARE(report, here);
  const QImage there(folder.filePath(QStringLiteral("window.png")));
  QCOMPARE(there.convertToFormat(QImage::Format_RGB32), picture_);
}

// The title's font is taller than its label: the glyphs stand whole in it, the descender of «д» too,
// as tall as the font draws the caption without any edge.
void Drawing::titleGlyphsWhole() {
  QWidget* title = bench_->widget("Label9");
  const QImage drawn = title->grab().toImage();
  int top = drawn.height(), bottom = -1;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixelColor(x, y).lightness() < 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  const QRect glyphs = QFontMetrics(title->font()).tightBoundingRect(QStringLiteral("Метод Стокса"));
  QVERIFY(top > 0 && bottom >= top);
  QVERIFY2(std::abs((bottom - top + 1) - glyphs.height()) <= 1,
           qPrintable(QStringLiteral("ink %1 px tall, the glyphs %2").arg(bottom - top + 1).arg(glyphs.height())));
}

void Drawing::captionBreaks_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QStringList>("lines");
  for (const CaptionBreaks& expected : ::captionBreaks()) QTest::newRow(expected.label) << expected.label << expected.lines;
}

void Drawing::captionBreaks() {
  QFETCH(QString, label);
  QFETCH(QStringList, lines);
  QCOMPARE(forms::testing::captionLines(bench_->form(), label.toStdString()), lines);
}

// Runs of one colour across lines and outlines: the line widths of the layout, an outline centred
// on its edge (half of it outside the shape), and what lies in front of it.
void Drawing::widthsAcross_data() {
  QTest::addColumn<QPoint>("from"); // the first pixel of the run
  QTest::addColumn<QPoint>("step");
  QTest::addColumn<QColor>("colour");
  QTest::addColumn<int>("pixels");
  const QColor blue(0, 0, 255), lightBlue(128, 128, 255), black(0, 0, 0);
  const QPoint across(1, 0), down(0, 1);
  QTest::newRow("Line6, 3 pixels about Y 2280") << kFrame3 + QPoint(40, 151) << down << blue << 3;
  QTest::newRow("Line5, 3 pixels about X 1800") << kFrame3 + QPoint(119, 250) << across << blue << 3;
  QTest::newRow("Line2, 5 pixels about the top edge") << QPoint(20, 0) << down << lightBlue << 3;
  QTest::newRow("wall, the outer 5 of 10 pixels") << QPoint(323, 300) << across << blue << 5;
  QTest::newRow("wall above the liquid, 10 pixels") << QPoint(380, 19) << down << blue << 5;
  QTest::newRow("stand's outline, 1 pixel") << QPoint(288, 504) << across << lightBlue << 1;
  QTest::newRow("ball's outline, 5 pixels") << QPoint(374, 108) << across << black << 5;
  QTest::newRow("ball's core") << QPoint(379, 108) << across << QColor(64, 64, 64) << 3;
  QTest::newRow("mark 1 inside its outline, 9 pixels high") << QPoint(416, 105) << down << blue << 7;
}

void Drawing::widthsAcross() {
  QFETCH(QPoint, from);
  QFETCH(QPoint, step);
  QFETCH(QColor, colour);
  QFETCH(int, pixels);
  const QPoint before = from - step;
  if (picture_.rect().contains(before)) QVERIFY(picture_.pixelColor(before) != colour);
  int run = 0;
  for (QPoint at = from; picture_.rect().contains(at) && picture_.pixelColor(at) == colour; at += step) ++run;
  QCOMPARE(run, pixels);
}

namespace {

// The rectangle of a control's pixels that are not its back colour, and how many show the colour
// (within the blending of a glyph's edge, too little for a grey to pass for 0x00400040).
QRect inkOf(const QImage& picture, QRect area, const QColor& back, const QColor& colour, int* coloured) {
  QRect ink;
  *coloured = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c != back) ink |= QRect(x, y, 1, 1);
      if (std::abs(c.red() - colour.red()) <= 24 && std::abs(c.green() - colour.green()) <= 24 &&
          std::abs(c.blue() - colour.blue()) <= 24)
        ++*coloured;
    }
  return ink;
}

} // namespace

// The readout and the display centre their texts; the display writes in its own colour, the readout
// and the other labels in black from their left edge.
void Drawing::textPlacedAndColoured_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("inset"); // border pixels left out of the measure
  QTest::addColumn<bool>("centred");
  QTest::addColumn<QColor>("colour");
  QTest::newRow("D, bold, centred") << "D" << 1 << true << QColor(0, 0, 0);
  QTest::newRow("Tim, bold, centred, 0x00400040") << "Tim" << 3 << true << QColor(64, 0, 64);
  QTest::newRow("Label1, from the left") << "Label1" << 0 << false << QColor(0, 0, 0);
  QTest::newRow("Label9, from the left") << "Label9" << 0 << false << QColor(0, 0, 0);
}

void Drawing::textPlacedAndColoured() {
  QFETCH(QString, control);
  QFETCH(int, inset);
  QFETCH(bool, centred);
  QFETCH(QColor, colour);
  BenchFixture bench;
  bench.form().textBox("Tim").setText("12,5");
  const QImage picture = grab(bench);
  QWidget* widget = bench.widget(control.toStdString());
  const QRect area = QRect(widget->mapTo(bench.window(), QPoint()), widget->size()).adjusted(inset, inset, -inset, -inset);
  int coloured = 0;
  const QRect ink = inkOf(picture, area, picture.pixelColor(area.topLeft()), colour, &coloured);
  QVERIFY(!ink.isEmpty());
  const int left = ink.left() - area.left(), right = area.right() - ink.right();
  const QString margins = QStringLiteral("ink %1 pixels from the left, %2 from the right").arg(left).arg(right);
  // Side bearings of the glyphs leave the ink a pixel or two off the middle of the text's advance.
  if (centred) QVERIFY2(std::abs(left - right) <= 3, qPrintable(margins));
  else QVERIFY2(left <= 2 && right > left + 10, qPrintable(margins));
  QVERIFY2(coloured >= 20, qPrintable(QStringLiteral("%1 pixels of %2").arg(coloured).arg(colour.name())));
}

// Pressed, by the pointer or by Space, a button flips its bevel (black and grey at the top left,
// white and the face colour at the bottom right) and its caption moves one pixel down and right.
void Drawing::pressedLook_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("byPointer");
  for (const char* button : {"Command1", "Command2", "Command3"}) {
    QTest::newRow(QByteArray(button) + ", pointer") << button << true;
    QTest::newRow(QByteArray(button) + ", Space") << button << false;
  }
}

void Drawing::pressedLook() {
  QFETCH(QString, button);
  QFETCH(bool, byPointer);
  BenchFixture bench;
  bench.window()->show();
  QApplication::setActiveWindow(bench.window());
  auto* pushed = qobject_cast<QAbstractButton*>(bench.widget(button.toStdString()));
  pushed->setFocus(Qt::OtherFocusReason);
  const auto look = [pushed] { return pushed->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage released = look();
  if (byPointer) QTest::mousePress(pushed, Qt::LeftButton);
  else QTest::keyPress(pushed, Qt::Key_Space);
  QVERIFY(pushed->isDown());
  const QImage pressed = look();
  if (byPointer) QTest::mouseRelease(pushed, Qt::LeftButton);
  else QTest::keyRelease(pushed, Qt::Key_Space);

  const QRect face = pushed->rect();
  const QColor white(255, 255, 255), black(0, 0, 0), grey(128, 128, 128), panel(224, 224, 224);
  const struct {
    const char* where;
    QPoint at;
    QColor up, down;
  } bevel[] = {{"outer top left", face.topLeft(), white, black},
               {"outer bottom right", face.bottomRight(), black, white},
               {"inner top left", face.topLeft() + QPoint(1, 1), panel, grey},
               {"inner bottom right", face.bottomRight() - QPoint(1, 1), grey, panel}};
  for (const auto& edge : bevel) {
    QVERIFY2(released.pixelColor(edge.at) == edge.up, edge.where);
    QVERIFY2(pressed.pixelColor(edge.at) == edge.down,
             qPrintable(QStringLiteral("pressed, the bevel's %1 is %2")
                            .arg(edge.where, pressed.pixelColor(edge.at).name())));
  }
  // The caption's ink inside the focus mark, which stays where it is.
  const QRect inside = face.adjusted(5, 5, -5, -5);
  int coloured = 0;
  const QRect inkUp = inkOf(released, inside, panel, black, &coloured);
  const QRect inkDown = inkOf(pressed, inside, panel, black, &coloured);
  QVERIFY(!inkUp.isEmpty());
  const auto at = [](const QRect& ink) {
    return QStringLiteral("%1,%2 %3 x %4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height());
  };
  QVERIFY2(inkDown == inkUp.translated(1, 1) && pressed.copy(inkDown) == released.copy(inkUp),
           qPrintable(QStringLiteral("the caption stands at %1 released and at %2 pressed, not one pixel down and right")
                          .arg(at(inkUp), at(inkDown))));
}

QTEST_MAIN(Drawing)
#include "tst_drawing.moc"
