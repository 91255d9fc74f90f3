#include "runtime/qt/geometry.h"

#include <QString>
#include <QStringList>

namespace forms {
namespace {

// Windows font families have no files on this system. They stand for the program's embedded
// families, then for these, which carry the same Cyrillic repertoire with the nearest metrics; the
// font of the text's own characters fills in what all of them lack.
QStringList& windowsStandIns() {
  static QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  return families;
}

void substituteWindowsFamilies() {
  for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Tahoma"}) {
    const QString windows = QString::fromLatin1(family);
    QFont::removeSubstitutions(windows);
    QFont::insertSubstitutions(windows, windowsStandIns());
  }
}

} // namespace

void preferFamily(const QString& family) {
  QStringList& families = windowsStandIns();
  families.removeAll(family);
  families.prepend(family);
  substituteWindowsFamilies();
}

QFont toQFont(const FontSpec& description) {
  static const bool substituted = (substituteWindowsFamilies(), true);
  (void)substituted;
  // Named by the family it is drawn with, the first stand-in: a font of a family that is not found
  // costs the toolkit a fallback list of its own from fontconfig, some 2.5 million instructions each
  // at start-up.
  const QString family = toQString(description.family);
  const QStringList substitutes = QFont::substitutes(family);
  QFont font(substitutes.isEmpty() ? family : substitutes.first());
  font.setPixelSize(fontPixels(description.points));
  font.setWeight(description.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  font.setKerning(false);
  // Hinted on the vertical only, whatever the machine's font settings say: advances stay those of
  // the font's design, so that captions break at the same blanks everywhere.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

} // namespace forms
