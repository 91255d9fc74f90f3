#pragma once

#include "forms_runtime.h"

#include "clickable_widget.h"

namespace forms {

// A frame: a container that fills its back colour and draws an etched border, with its caption,
// if any, set into the top edge of the border in the fore colour.
class FrameWidget : public ClickableWidget {
  Q_OBJECT

 public:
  FrameWidget(const ControlRow& row, const QFont& font, QWidget* parent);

  const QString& caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QColor back_;
  QColor fore_;
};

} // namespace forms
