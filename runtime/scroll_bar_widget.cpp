/*
 * A vertical scroll bar whose upper end is the highest value, which it gets by giving the toolkit
 * the negated range. The bars share one style, made again when the application's style changes its
 * name. The context menu is the toolkit's own unless the style draws the arrows alone; then a
 * shorter one is built here and its choice carried out as a slider action.
 */
#include "scroll_bar_widget.h"

#include "scroll_bar_style.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace forms {
namespace {

// One style for the scroll bars of the program, over the application's style of the moment.
ScrollBarStyle* scrollBarStyle() {
  // Becomes null when the application deletes the style, so a later application gets a new one.
  static QPointer<ScrollBarStyle> style;
  static QString baseName;
  const QString name = QApplication::style()->name();
  if (!style || name != baseName) {
    QStyle* base = QStyleFactory::create(name);
    if (!base) return nullptr;
    style = new ScrollBarStyle(base);
    style->setParent(qApp);
    baseName = name;
  }
  return style;
}

} // namespace

ScrollBarWidget::ScrollBarWidget(const ScrollRange& range, QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  if (ScrollBarStyle* style = scrollBarStyle()) setStyle(style);
  // The toolkit puts the minimum at the top. A range of 0 to 10 at 3 becomes -10 to 0 at -3, and a
  // step of 1 upwards gives -4, which stands for 4.
  setRange(-range.maximum, -range.minimum);
  setSingleStep(range.step);
  setPageStep(range.step);
  setValue(-range.value);
  setTracking(false);
  // Connected after the starting value is set, so that building the bar reports no change.
  connect(this, &QAbstractSlider::valueChanged, this, &ScrollBarWidget::changed);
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
  // Looked up in the toolkit's own context, so that its installed translations serve this menu
  // too.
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
  // Null when the menu is dismissed, which matches no action below. "Top" goes to the toolkit's
  // minimum, the negated maximum of the range.
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == toMinimum) triggerAction(SliderToMinimum);
  else if (chosen == toMaximum) triggerAction(SliderToMaximum);
  else if (chosen == pageBack) triggerAction(SliderPageStepSub);
  else if (chosen == pageOn) triggerAction(SliderPageStepAdd);
  else if (chosen == stepBack) triggerAction(SliderSingleStepSub);
  else if (chosen == stepOn) triggerAction(SliderSingleStepAdd);
}

} // namespace forms
