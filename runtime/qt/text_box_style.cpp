#include "runtime/qt/text_box_style.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionFrame>

namespace forms {

TextBoxStyle::TextBoxStyle(QStyle* base) : QProxyStyle(base) {}

void TextBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
  if (element != PE_PanelLineEdit || !panel || option->rect.isEmpty()) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const qreal ratio = painter->device()->devicePixelRatioF();
  const QString key = QStringLiteral("forms-text-box-%1x%2-%3-%4-%5-%6-%7")
                          .arg(option->rect.width())
                          .arg(option->rect.height())
                          .arg(int(option->state))
                          .arg(option->palette.cacheKey())
                          .arg(panel->lineWidth)
                          .arg(int(panel->features))
                          .arg(ratio);
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    // Sized in device pixels: a box of 100 by 20 at ratio 2 gets a picture of 200 by 40.
    picture = QPixmap(option->rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and would show outside rounded corners.
    picture.fill(Qt::transparent);
    // The picture starts at 0,0 wherever the panel lies, so the same one serves boxes at different
    // places.
    QStyleOptionFrame atOrigin = *panel;
    atOrigin.rect.moveTo(0, 0);
    QPainter picturePainter(&picture);
    QProxyStyle::drawPrimitive(element, &atOrigin, &picturePainter, widget);
    picturePainter.end();
    QPixmapCache::insert(key, picture);
  }
  painter->drawPixmap(option->rect.topLeft(), picture);
}

} // namespace forms
