#include "runtime/qt/command_button_widget.h"

#include "runtime/qt/focus_mark.h"

#include <QPainter>

namespace forms {

CommandButtonWidget::CommandButtonWidget(const QString& caption, bool graphical, QWidget* parent)
    : QPushButton(caption, parent), graphical_(graphical) {
  setAutoDefault(false);
}

void CommandButtonWidget::paintEvent(QPaintEvent* event) {
  if (!graphical_) {
    QPushButton::paintEvent(event);
    if (hasFocus()) {
      QPainter painter(this);
      drawFocusMark(painter, rect().adjusted(4, 4, -4, -4), palette().color(QPalette::ButtonText));
    }
    return;
  }
  QPainter painter(this);
  const QPalette& colours = palette();
  const QRect face = rect();
  painter.fillRect(face, colours.color(QPalette::Button));

  // The classic two-pixel bevel: white and the face colour at the top left, black and grey at the
  // bottom right; a pressed button swaps them.
  const bool sunken = isDown();
  const QColor white(255, 255, 255), black(0, 0, 0), grey(128, 128, 128);
  const QColor& faceColour = colours.color(QPalette::Button);
  const QColor& outerLight = sunken ? black : white;
  const QColor& outerDark = sunken ? white : black;
  const QColor& innerLight = sunken ? grey : faceColour;
  const QColor& innerDark = sunken ? faceColour : grey;
  // Filled one-pixel strips stay whole at any device pixel ratio.
  const auto bevel = [&](const QRect& edge, const QColor& light, const QColor& dark) {
    painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), light);
    painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), light);
    painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), dark);
    painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), dark);
  };
  bevel(face, outerLight, outerDark);
  bevel(face.adjusted(1, 1, -1, -1), innerLight, innerDark);

  const QRect caption = face.translated(sunken ? 1 : 0, sunken ? 1 : 0);
  painter.setPen(colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, text());

  if (hasFocus()) drawFocusMark(painter, face.adjusted(4, 4, -4, -4), colours.color(QPalette::ButtonText));
}

} // namespace forms
