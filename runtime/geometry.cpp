#include "geometry.h"

#include <QString>
#include <QStringList>

namespace forms {
namespace {

// Windows font families have no files on this system; these carry the same Cyrillic repertoire with
// the nearest metrics.
void substituteWindowsFamilies() {
  static const bool done = [] {
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Tahoma"})
      QFont::insertSubstitutions(QString::fromLatin1(family), sans);
    return true;
  }();
  (void)done;
}

} // namespace

QFont toQFont(const FontSpec& description) {
  substituteWindowsFamilies();
  QFont font(toQString(description.family));
  font.setPixelSize(static_cast<int>(std::lround(description.points * 96.0 / 72.0)));
  font.setWeight(description.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  font.setKerning(false);
  return font;
}

} // namespace forms
