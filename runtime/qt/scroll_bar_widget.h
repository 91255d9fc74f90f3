#pragma once

#include "runtime/forms_runtime.h"

#include <QScrollBar>

namespace forms {

// A vertical scroll bar whose lower end is its minimum: the upper arrow, the Up key and a thumb
// dragged upwards raise the value, like a spin box. Inside, the toolkit's bar runs over the
// negated range. It reports a change on each arrow, track or key step and when a dragged thumb is
// let go; its keys are the core's (keyboard.h). A bar too short for its thumb to move shows its two arrows alone, each half of its
// length, with no thumb and no track, so that no drag can jump to an end. A dotted mark shows the
// focus.
class ScrollBarWidget : public QScrollBar {
  Q_OBJECT

 public:
  ScrollBarWidget(const ScrollRange& range, QWidget* parent);

  int layoutValue() const { return -value(); }

 signals:
  void changed();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

} // namespace forms
