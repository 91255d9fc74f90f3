#pragma once

#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace forms {

// The look and the parts of a vertical scroll bar on top of the application's style: its two
// halves (runtime/core/scroll_bar_halves.h), the upper arrow and the lower arrow, with no thumb, no
// track and no page areas, as every backend shows it; a bar with the focus carries a dotted focus
// mark just inside its edge.
class ScrollBarStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit ScrollBarStyle(QStyle* base);

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& position,
                                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;

 private:
  void drawArrows(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const;
};

} // namespace forms
