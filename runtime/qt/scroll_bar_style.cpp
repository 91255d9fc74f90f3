#include "runtime/qt/scroll_bar_style.h"

#include "runtime/qt/focus_mark.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace forms {

ScrollBarStyle::ScrollBarStyle(QStyle* base) : QProxyStyle(base) {}

// The thumb is never shorter than the style's least length, and the track is what the two arrows
// leave: when that is no longer than the thumb, the thumb cannot move and any drag of it would
// set an end of the range.
bool ScrollBarStyle::arrowsAlone(const QStyleOptionSlider& option, const QWidget* widget) const {
  const int length = option.orientation == Qt::Vertical ? option.rect.height() : option.rect.width();
  const int arrows = 2 * pixelMetric(PM_ScrollBarExtent, &option, widget);
  return length - arrows <= pixelMetric(PM_ScrollBarSliderMin, &option, widget);
}

QRect ScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                     const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar || !arrowsAlone(*bar, widget))
    return QProxyStyle::subControlRect(control, option, part, widget);
  const QRect& whole = bar->rect;
  const bool vertical = bar->orientation == Qt::Vertical;
  const int first = (vertical ? whole.height() : whole.width()) / 2;
  QRect lower = whole, upper = whole;
  if (vertical) {
    lower.setHeight(first);
    upper.setTop(whole.top() + first);
  } else {
    lower.setWidth(first);
    upper.setLeft(whole.left() + first);
  }
  switch (part) {
    case SC_ScrollBarSubLine: return lower;
    case SC_ScrollBarAddLine: return upper;
    default: return {};
  }
}

QStyle::SubControl ScrollBarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                         const QPoint& position, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar || !arrowsAlone(*bar, widget))
    return QProxyStyle::hitTestComplexControl(control, option, position, widget);
  for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine})
    if (subControlRect(control, option, arrow, widget).contains(position)) return arrow;
  return SC_None;
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control == CC_ScrollBar && bar && arrowsAlone(*bar, widget)) {
    drawArrows(*bar, painter, widget);
  } else {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
  if (control == CC_ScrollBar && (option->state & State_HasFocus))
    drawFocusMark(*painter, option->rect.adjusted(2, 2, -2, -2), option->palette.color(QPalette::ButtonText));
}

// Each arrow a button of its own, raised, and sunken while it is held down.
void ScrollBarStyle::drawArrows(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const {
  const bool vertical = bar.orientation == Qt::Vertical;
  for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
    QStyleOptionButton button;
    button.QStyleOption::operator=(bar);
    button.rect = subControlRect(CC_ScrollBar, &bar, arrow, widget);
    const bool held = (bar.activeSubControls & arrow) && (bar.state & State_Sunken);
    button.state = (bar.state & State_Enabled) | (held ? State_Sunken : State_Raised);
    drawPrimitive(PE_PanelButtonBevel, &button, painter, widget);
    QStyleOption mark = button;
    mark.rect = button.rect.adjusted(4, 4, -4, -4).translated(held ? 1 : 0, held ? 1 : 0);
    const PrimitiveElement shape = arrow == SC_ScrollBarSubLine ? (vertical ? PE_IndicatorArrowUp : PE_IndicatorArrowLeft)
                                                                 : (vertical ? PE_IndicatorArrowDown : PE_IndicatorArrowRight);
    drawPrimitive(shape, &mark, painter, widget);
  }
}

} // namespace forms
