#pragma once

#include "runtime/forms_runtime.h"

#include <QStringList>
#include "runtime/qt/clickable_widget.h"

namespace forms {

// A label: paints its back colour over its whole rectangle and its caption from the top-left
// corner, broken at blanks within its width (or centred, line by line), with an optional
// single-line border.
class LabelWidget : public ClickableWidget {
  Q_OBJECT

 public:
  LabelWidget(const ControlRow& row, const QFont& font, QWidget* parent);

  const QString& caption() const { return caption_; }
  void setCaption(const QString& caption);
  // The caption broken into lines, broken when first asked for after a change of caption, size or font.
  const QStringList& lines() const;
  // Where each line starts in the caption: a break drops the one blank it breaks at.
  QList<int> lineStarts() const;
  // Where the caption's character at `offset` is drawn, in the label's coordinates: an empty
  // rectangle at the end of its line for the blank a break dropped and for the end of the caption,
  // a null one outside the caption.
  QRect characterRect(int offset) const;
  // The caption's offset of the character drawn at `point`, or -1 where none is.
  int offsetAt(const QPoint& point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void rewrap() const;
  QRect textArea() const;
  // The rectangle in which a line of the caption is drawn.
  QRect lineRect(int line) const;

  QString caption_;
  mutable QStringList lines_;
  mutable bool wrapped_ = false;
  Colour back_; // the layout's colours, the default one the palette's
  Colour fore_;
  bool centred_ = false;
  bool bordered_ = false;
  mutable int lift_ = 0; // pixels the lines stand above the top of the text area
};

} // namespace forms
