#pragma once

#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace forms {

// The look and the parts of a scroll bar on top of the application's style: a bar too short for
// its thumb to move (the thumb would fill the whole track) is two arrows alone, the upper half and
// the lower half, with no thumb, no track and no page areas; a bar with the focus carries a dotted
// focus mark just inside its edge.
class ScrollBarStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit ScrollBarStyle(QStyle* base);

  // Whether a bar of this option shows its arrows alone.
  bool arrowsAlone(const QStyleOptionSlider& option, const QWidget* widget) const;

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
