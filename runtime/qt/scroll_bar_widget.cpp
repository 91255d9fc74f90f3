#include "runtime/qt/scroll_bar_widget.h"

#include "runtime/qt/scroll_bar_style.h"
#include "runtime/qt/style_over_application.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace forms {

ScrollBarWidget::ScrollBarWidget(const ScrollRange& range, QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  if (auto* style = styleOverApplication<ScrollBarStyle>()) setStyle(style);
  setRange(-range.maximum, -range.minimum);
  setSingleStep(range.step);
  setPageStep(range.step);
  setValue(-range.value);
  setTracking(false);
  connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
    if (!showing_) emit valueAsked(-value);
  });
}

void ScrollBarWidget::showValue(int layoutValue) {
  showing_ = true;
  setValue(-layoutValue);
  showing_ = false;
}

void ScrollBarWidget::showHeld(int shown, int held) {
  if (shown == shown_ && held == held_) return;
  shown_ = shown;
  held_ = held;
  update();
}

void ScrollBarWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) { // the toolkit's: its value asked of the rules
    QScrollBar::mousePressEvent(event);
    return;
  }
  event->accept();
  emit pressedAt(event->position());
}

void ScrollBarWidget::mouseMoveEvent(QMouseEvent* event) {
  if (held_ == 0) {
    QScrollBar::mouseMoveEvent(event);
    return;
  }
  event->accept();
  emit pointerMoved(event->position());
}

void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (held_ == 0 || event->button() != Qt::LeftButton) {
    QScrollBar::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  emit released();
}

// The wheel's turn, both ways, to the rules: the toolkit counts a turn to the left positive.
void ScrollBarWidget::wheelEvent(QWheelEvent* event) {
  const QPoint turned = event->angleDelta() * (event->inverted() ? -1 : 1);
  event->accept();
  emit wheeled(turned.y(), -turned.x());
}

void ScrollBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  if (held_ != 0) {
    option.activeSubControls = held_ > 0 ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine;
    if (shown_ != 0) option.state |= QStyle::State_Sunken;
  } else if (underMouse()) {
    option.activeSubControls = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, mapFromGlobal(QCursor::pos()), this);
  }
  style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}

// The toolkit's menu, without "Scroll here": there is no track to point into.
void ScrollBarWidget::contextMenuEvent(QContextMenuEvent* event) {
  const auto text = [](const char* source) { return QCoreApplication::translate("QScrollBar", source); };
  QMenu menu(this);
  QAction* toMinimum = menu.addAction(text("Top"));
  QAction* toMaximum = menu.addAction(text("Bottom"));
  menu.addSeparator();
  QAction* pageBack = menu.addAction(text("Page up"));
  QAction* pageOn = menu.addAction(text("Page down"));
  menu.addSeparator();
  QAction* stepBack = menu.addAction(text("Scroll up"));
  QAction* stepOn = menu.addAction(text("Scroll down"));
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == toMinimum) triggerAction(SliderToMinimum);
  else if (chosen == toMaximum) triggerAction(SliderToMaximum);
  else if (chosen == pageBack) triggerAction(SliderPageStepSub);
  else if (chosen == pageOn) triggerAction(SliderPageStepAdd);
  else if (chosen == stepBack) triggerAction(SliderSingleStepSub);
  else if (chosen == stepOn) triggerAction(SliderSingleStepAdd);
}

} // namespace forms
