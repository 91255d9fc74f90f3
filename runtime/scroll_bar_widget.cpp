#include "scroll_bar_widget.h"

namespace forms {

ScrollBarWidget::ScrollBarWidget(const ScrollRange& range, QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  setRange(-range.maximum, -range.minimum);
  setSingleStep(range.step);
  setPageStep(range.step);
  setValue(-range.value);
  setTracking(false);
  connect(this, &QAbstractSlider::valueChanged, this, &ScrollBarWidget::changed);
}

} // namespace forms
