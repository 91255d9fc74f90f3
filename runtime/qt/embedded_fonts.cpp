#include "runtime/qt/embedded_fonts.h"

#include "runtime/qt/geometry.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <map>
#include <stdexcept>

namespace forms {

void registerEmbeddedFonts(Rows<std::string_view> files) {
  static std::map<QString, QStringList> registered; // file to the families it holds
  for (const std::string_view file : files) {
    const QString path = QStringLiteral(":/fonts/") + toQString(file);
    if (registered.count(path) != 0) continue;
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) throw std::invalid_argument("layout: font " + path.toStdString() + " is no embedded font file");
    registered.emplace(path, families);
    // Each call puts its family in front, so the last family of the last new file ends up first.
    for (const QString& family : families) preferFamily(family);
  }
}

} // namespace forms
