#pragma once

#include <QProxyStyle>

namespace forms {

// The look of a text box on top of the application's style, with its panel (back and frame) drawn
// once for each size, state and palette and copied after that: a display that shows a new text ten
// times a second repaints its whole panel each time, and the style traces the frame's rounded
// corners anew at every paint.
class TextBoxStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit TextBoxStyle(QStyle* base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace forms
