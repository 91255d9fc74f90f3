#pragma once

#include "forms_runtime.h"

#include <QWidget>

namespace forms {

// A frame: a container that fills its back colour and draws an etched border, with its caption,
// if any, set into the top edge of the border in the fore colour.
class FrameWidget : public QWidget {
  Q_OBJECT

 public:
  FrameWidget(const ControlRow& row, const QFont& font, QWidget* parent);

  const QString& caption() const { return caption_; }

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  QColor back_;
  QColor fore_;
};

} // namespace forms
