#pragma once

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace forms {

// One style of a kind (a proxy style that takes its base in its constructor) for the controls of
// the program, over the application's style of the moment; null when that style cannot be made.
template <typename Style>
Style* styleOverApplication() {
  static QPointer<Style> style;
  static QString baseName;
  const QString name = QApplication::style()->name();
  if (!style || name != baseName) {
    QStyle* base = QStyleFactory::create(name);
    if (!base) return nullptr;
    style = new Style(base);
    style->setParent(qApp);
    baseName = name;
  }
  return style;
}

} // namespace forms
