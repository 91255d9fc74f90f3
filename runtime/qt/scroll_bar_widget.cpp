/*
 * Presents a layout's range on a vertical QScrollBar by negating it, so that the top of the bar
 * stands for the maximum. Values are negated on the way in by the constructor and on the way out
 * by layoutValue(). Key actions and menu entries work on the negated value, so their directions
 * are the reverse of the layout's.
 */
#include "scroll_bar_widget.h"

#include "qt_keys.h"
#include "scroll_bar_style.h"
#include "style_over_application.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyleOptionSlider>

namespace forms {

ScrollBarWidget::ScrollBarWidget(const ScrollRange& range, QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  if (auto* style = styleOverApplication<ScrollBarStyle>()) setStyle(style);
  // A range of 0 to 10 becomes -10 to 0, and a value of 3 is held as -3.
  setRange(-range.maximum, -range.minimum);
  setSingleStep(range.step);
  setPageStep(range.step);
  setValue(-range.value);
  // Without tracking, valueChanged waits until a dragged thumb is released.
  setTracking(false);
  // Connected after setValue(), so that setting the initial value emits no changed().
  connect(this, &QAbstractSlider::valueChanged, this, &ScrollBarWidget::changed);
}

// Over the negated range inside, raising the value is a step towards the toolkit's minimum.
void ScrollBarWidget::keyPressEvent(QKeyEvent* event) {
  switch (keyAction(ControlKind::VScrollBar, coreKey(*event), event->isAutoRepeat())) {
    // With a step of 1, a layout value of 3 goes from -3 to -4 inside, which reads back as 4.
    case KeyAction::Raise: triggerAction(SliderSingleStepSub); break;
    case KeyAction::Lower: triggerAction(SliderSingleStepAdd); break;
    case KeyAction::ToMaximum: triggerAction(SliderToMinimum); break;
    case KeyAction::ToMinimum: triggerAction(SliderToMaximum); break;
    // Returns early so that the base class decides whether the event is accepted.
    default: QScrollBar::keyPressEvent(event); return;
  }
  event->accept();
}

// The toolkit's menu, without "Scroll here" when there is no track to point into.
void ScrollBarWidget::contextMenuEvent(QContextMenuEvent* event) {
  auto* style = qobject_cast<ScrollBarStyle*>(this->style());
  QStyleOptionSlider option;
  initStyleOption(&option);
  if (!style || !style->arrowsAlone(option, this)) {
    QScrollBar::contextMenuEvent(event);
    return;
  }
  // Looking the texts up in QScrollBar's context reuses the toolkit's own translations.
  const auto text = [](const char* source) { return QCoreApplication::translate("QScrollBar", source); };
  QMenu menu(this);
  const bool vertical = orientation() == Qt::Vertical;
  QAction* toMinimum = menu.addAction(text(vertical ? "Top" : "Left edge"));
  QAction* toMaximum = menu.addAction(text(vertical ? "Bottom" : "Right edge"));
  menu.addSeparator();
  QAction* pageBack = menu.addAction(text(vertical ? "Page up" : "Page left"));
  QAction* pageOn = menu.addAction(text(vertical ? "Page down" : "Page right"));
  menu.addSeparator();
  QAction* stepBack = menu.addAction(text(vertical ? "Scroll up" : "Scroll left"));
  QAction* stepOn = menu.addAction(text(vertical ? "Scroll down" : "Scroll right"));
  // A menu closed without a choice returns null, which matches no branch below.
  QAction* chosen = menu.exec(event->globalPos());
  // Minimum is the toolkit's here: "Top" leads to the layout's maximum.
  if (chosen == toMinimum) triggerAction(SliderToMinimum);
  else if (chosen == toMaximum) triggerAction(SliderToMaximum);
  else if (chosen == pageBack) triggerAction(SliderPageStepSub);
  else if (chosen == pageOn) triggerAction(SliderPageStepAdd);
  else if (chosen == stepBack) triggerAction(SliderSingleStepSub);
  else if (chosen == stepOn) triggerAction(SliderSingleStepAdd);
}

} // namespace forms
