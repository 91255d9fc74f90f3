#include "runtime/qt/toolkit_translations.h"

#include "runtime/qt/geometry.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSet>
#include <QTranslator>

namespace forms {

void installToolkitTranslations(std::string_view language) {
  static QSet<QString> installed;
  const QString name = toQString(language);
  if (name.isEmpty() || installed.contains(name)) return;
  // Noted before the file is loaded, so that a language whose translation is missing warns once
  // and is not tried again.
  installed.insert(name);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_") + name, folder)) {
    qWarning("qtbase_%s.qm is not in %s: the toolkit's own texts stay in English (Debian package qt6-translations-l10n)",
             qPrintable(name), qPrintable(folder));
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
}

} // namespace forms
