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
  // Named by the family it is drawn with: a font of a family that is not found costs the toolkit a
  // fallback list of its own from fontconfig, some 2.5 million instructions each at start-up.
  const QString family = toQString(description.family);
  const QStringList substitutes = QFont::substitutes(family);
  QFont font(substitutes.isEmpty() ? family : substitutes.first());
  font.setPixelSize(static_cast<int>(std::lround(description.points * 96.0 / 72.0)));
  font.setWeight(description.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  font.setKerning(false);
  return font;
}

} // namespace forms
