// Build tool: draws an SVG picture at the window icon's sizes into the file that the runtime embeds.
//   forms-render-icon PICTURE.svg OUTPUT

#include "runtime/qt/icon_sizes.h"

#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: forms-render-icon PICTURE.svg OUTPUT\n");
    return 2;
  }
  QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
  if (!picture.isValid()) {
    std::fprintf(stderr, "forms-render-icon: %s is no SVG picture\n", argv[1]);
    return 1;
  }
  // QSaveFile writes to a temporary file and replaces OUTPUT only in commit(), so an early return
  // below leaves an existing file as it was.
  QSaveFile output(QString::fromLocal8Bit(argv[2]));
  if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "forms-render-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  for (const int size : forms::kIconSizes) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the picture need not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.render(&painter);
    painter.end();
    // Raw pixels follow one another without a header, in the order of kIconSizes: a size of 16
    // would take 16 * 16 * 4 = 1024 bytes.
    const auto bytes = static_cast<qint64>(image.sizeInBytes());
    if (output.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
      std::fprintf(stderr, "forms-render-icon: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  return output.commit() ? 0 : 1;
}
