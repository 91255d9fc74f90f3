#pragma once

#include "runtime/forms_runtime.h"
#include "runtime/qt/clickable_widget.h"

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
  void changeEvent(QEvent* event) override;

 private:
  QRect captionGap() const;

  QString caption_;
  mutable int captionWidth_ = -1; // pixels; measured once per font, not at every paint
  Colour back_; // the layout's colours, the default one the palette's
  Colour fore_;
};

} // namespace forms
