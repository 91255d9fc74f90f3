#include "runtime/qt/scroll_bar_style.h"

#include "runtime/core/scroll_bar_halves.h"
#include "runtime/qt/focus_mark.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace forms {

namespace {

const QStyleOptionSlider* verticalBar(QStyle::ComplexControl control, const QStyleOptionComplex* option) {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  return control == QStyle::CC_ScrollBar && bar && bar->orientation == Qt::Vertical ? bar : nullptr;
}

} // namespace

// QProxyStyle takes ownership of base.
ScrollBarStyle::ScrollBarStyle(QStyle* base) : QProxyStyle(base) {}

QRect ScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                     const QWidget* widget) const {
  const QStyleOptionSlider* bar = verticalBar(control, option);
  if (!bar) return QProxyStyle::subControlRect(control, option, part, widget);
  const QRect& whole = bar->rect;
  QRect upper = whole, lower = whole;
  upper.setHeight(barMiddle(whole.height()));
  lower.setTop(whole.top() + barMiddle(whole.height()));
  switch (part) {
    case SC_ScrollBarSubLine: return upper;
    case SC_ScrollBarAddLine: return lower;
    default: return {};
  }
}

QStyle::SubControl ScrollBarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                         const QPoint& position, const QWidget* widget) const {
  if (!verticalBar(control, option)) return QProxyStyle::hitTestComplexControl(control, option, position, widget);
  for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine})
    if (subControlRect(control, option, arrow, widget).contains(position)) return arrow;
  return SC_None;
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const {
  if (const QStyleOptionSlider* bar = verticalBar(control, option)) {
    drawArrows(*bar, painter, widget);
  } else {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
  if (control == CC_ScrollBar && (option->state & State_HasFocus))
    drawFocusMark(*painter, option->rect.adjusted(2, 2, -2, -2), option->palette.color(QPalette::ButtonText));
}

// Each arrow a button of its own, raised, and sunken while it is held down.
void ScrollBarStyle::drawArrows(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const {
  for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
    QStyleOptionButton button;
    button.QStyleOption::operator=(bar);
    button.rect = subControlRect(CC_ScrollBar, &bar, arrow, widget);
    const bool held = (bar.activeSubControls & arrow) && (bar.state & State_Sunken);
    button.state = (bar.state & State_Enabled) | (held ? State_Sunken : State_Raised);
    drawPrimitive(PE_PanelButtonBevel, &button, painter, widget);
    QStyleOption mark = button;
    mark.rect = button.rect.adjusted(4, 4, -4, -4).translated(held ? 1 : 0, held ? 1 : 0);
    drawPrimitive(arrow == SC_ScrollBarSubLine ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, &mark, painter, widget);
  }
}

} // namespace forms
