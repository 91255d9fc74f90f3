// Draws the bench window offscreen as the drawing suite does and writes what depends on the fonts:
// whether the system itself has the layout's substitute family, the family each label is drawn in
// with its caption's lines, and the picture (a PNG file). The drawing suite runs it with different
// font setups and compares the outputs.
//   draw_window PICTURE.png

#include "bench_fixture.h"
#include "drawing_probes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PICTURE.png\n", argv[0]);
    return 2;
  }
  QApplication::setStyle(QStringLiteral("Fusion"));
  const bool systemHasIt = QFontDatabase::families().contains(QStringLiteral("Liberation Sans"));
  std::printf("system font Liberation Sans: %s\n", systemHasIt ? "yes" : "no");
  BenchFixture bench;
  bench.window()->resize(kPictureSize);
  const QImage picture = bench.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (const forms::ControlRow& row : bench::labor10Layout().controls) {
    if (row.kind != forms::ControlKind::Label) continue;
    QWidget* label = bench.widget(row.name);
    const QStringList lines = forms::testing::captionLines(bench.form(), row.name);
    std::printf("%s in %s: %s\n", label->objectName().toUtf8().constData(),
                QFontInfo(label->font()).family().toUtf8().constData(), lines.join(QLatin1Char('|')).toUtf8().constData());
  }
  return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
