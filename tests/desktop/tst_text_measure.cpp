// The core's text measure, read from the embedded font files, against the desktop's toolkit with
// the same fonts: every caption of the bench's layout and a table of odd texts measure alike,
// prefix by prefix as the wrapping rule asks, and so break at the same blanks and stand at the
// same rows.

#include "bench_fixture.h"
#include "runtime/core/caption_wrap_rule.h"
#include "runtime/core/text_measure.h"
#include "runtime/forms_runtime.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <string>
#include <vector>

class TextMeasureSuite : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void facesFromTheFiles();
  void layoutCaptions_data();
  void layoutCaptions();
  void oddTexts_data();
  void oddTexts();

 private:
  std::unique_ptr<BenchFixture> bench_;
};

namespace {

forms::TextMeasure measureOf(const QFont& font) {
  const forms::FaceMetrics* face = forms::faceOfWeight(forms::embeddedFaces(), font.weight() >= QFont::Bold ? 700 : 400);
  return forms::TextMeasure(*face, font.pixelSize());
}

// Both measures of every part of the text that the wrapping rule may ask about, from each start
// after a blank to each blank and to the end, compared; then the lines that each gives.
void compareMeasures(const QString& text, const QFont& font, int width, int height = 0) {
  const QFontMetrics metrics(font);
  const forms::TextMeasure measure = measureOf(font);
  QCOMPARE(measure.ascent(), metrics.ascent());
  QCOMPARE(measure.descent(), metrics.descent());
  QCOMPARE(measure.lineHeight(), metrics.height());

  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
  const auto desktop = [&](std::size_t start, std::size_t end) {
    return metrics.horizontalAdvance(text.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(end - start)));
  };
  const auto core = [&](std::size_t start, std::size_t end) {
    return measure.width(text.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(end - start)).toStdString());
  };
  std::vector<std::size_t> starts{0}, ends{units.size()};
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i] == u' ') {
      starts.push_back(i + 1);
      ends.push_back(i);
    }
  for (std::size_t start : starts)
    for (std::size_t end : ends)
      if (end >= start)
        QVERIFY2(core(start, end) == desktop(start, end),
                 qPrintable(QStringLiteral("\"%1\": %2 against %3 px")
                                .arg(text.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(end - start)))
                                .arg(core(start, end))
                                .arg(desktop(start, end))));

  const auto coreLines = forms::wrapCaption(units, width, core);
  const auto desktopLines = forms::wrapCaption(units, width, desktop);
  QCOMPARE(coreLines.size(), desktopLines.size());
  for (std::size_t i = 0; i < coreLines.size(); ++i) {
    QCOMPARE(coreLines[i].start, desktopLines[i].start);
    QCOMPARE(coreLines[i].end, desktopLines[i].end);
  }

  // How far a label lifts lines that its height would cut: from the glyphs' own extents, hinted on
  // the desktop and not in the file, so compared by the lift that they give.
  if (height <= 0 || coreLines.empty()) return;
  const auto line = [&](const forms::LineRange& range) {
    return text.mid(static_cast<qsizetype>(range.start), static_cast<qsizetype>(range.end - range.start));
  };
  const int count = static_cast<int>(coreLines.size());
  const QString first = line(coreLines.front()), last = line(coreLines.back());
  QCOMPARE(forms::captionLift(count, measure.lineHeight(), measure.ascent(), height, measure.ink(first.toStdString()).top,
                              measure.ink(last.toStdString()).bottom),
           forms::captionLift(count, metrics.height(), metrics.ascent(), height, metrics.tightBoundingRect(first).top(),
                              metrics.tightBoundingRect(last).bottom()));
}

} // namespace

void TextMeasureSuite::initTestCase() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  bench_ = std::make_unique<BenchFixture>();
}

void TextMeasureSuite::facesFromTheFiles() {
  // Liberation Sans, regular and bold, as its files give them.
  const forms::Rows<forms::FaceMetrics> faces = forms::embeddedFaces();
  QCOMPARE(faces.size, std::size_t(2));
  for (const forms::FaceMetrics& face : faces) {
    QCOMPARE(face.unitsPerEm, 2048);
    QCOMPARE(face.ascender, 1854);
    QCOMPARE(face.descender, 434);
    QVERIFY(face.glyphCount > 256);
  }
  QCOMPARE(forms::faceOfWeight(faces, 400)->weight, 400);
  QCOMPARE(forms::faceOfWeight(faces, 700)->weight, 700);
  QCOMPARE(forms::faceOfWeight(faces, 600)->weight, 700);
  QCOMPARE(forms::faceOfWeight({}, 400), nullptr);
}

void TextMeasureSuite::layoutCaptions_data() {
  QTest::addColumn<QString>("control");
  for (const forms::ControlRow& row : bench::labor10Layout().controls)
    if (!row.caption.empty()) QTest::newRow(std::string(row.name).c_str()) << QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size()));
}

void TextMeasureSuite::layoutCaptions() {
  QFETCH(QString, control);
  const std::string name = control.toStdString();
  QWidget* widget = bench_->widget(name);
  QVERIFY(widget);
  for (const forms::ControlRow& row : bench::labor10Layout().controls)
    if (row.name == name)
      compareMeasures(QString::fromUtf8(row.caption.data(), static_cast<qsizetype>(row.caption.size())), widget->font(),
                      widget->width(), row.kind == forms::ControlKind::Label ? widget->height() : 0);
}

void TextMeasureSuite::oddTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<int>("width");
  const QString every = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя "
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 "
                                       ".,;:!?-()[]{}«»–—…№%/\\\"' +=*<>_~^`@#$&|");
  for (const int pixels : {7, 11, 13, 16, 22, 32, 33, 48})
    for (const bool bold : {false, true}) {
      const QByteArray size = QByteArray::number(pixels) + (bold ? " px bold" : " px");
      QTest::newRow(("every character, " + size).constData()) << every << pixels << bold << 120;
      QTest::newRow(("one blank, " + size).constData()) << QStringLiteral(" ") << pixels << bold << 2;
      QTest::newRow(("runs of blanks, " + size).constData())
          << QStringLiteral("  1   22    333     4444      ") << pixels << bold << 3 * pixels;
      QTest::newRow(("a word wider than the label, " + size).constData())
          << QStringLiteral("коэффициентвнутреннеготрения и ещё") << pixels << bold << 10;
      QTest::newRow(("readouts, " + size).constData()) << QStringLiteral(" 14  15  16  2,44  0,98  0,45  0,13") << pixels
                                                       << bold << 2 * pixels;
      QTest::newRow(("repeats, " + size).constData()) << QString(40, QLatin1Char('i')) + " " + QString(40, QLatin1Char('W'))
                                                      << pixels << bold << 20 * pixels;
    }
}

void TextMeasureSuite::oddTexts() {
  QFETCH(QString, text);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(int, width);
  QFont font = bench_->widget("Label1")->font();
  font.setPixelSize(pixels);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  compareMeasures(text, font, width);
}

QTEST_MAIN(TextMeasureSuite)
#include "tst_text_measure.moc"
