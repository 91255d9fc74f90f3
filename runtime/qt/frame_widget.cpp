#include "runtime/qt/frame_widget.h"

#include "runtime/qt/geometry.h"

#include <QPaintEvent>
#include <QPainter>

namespace forms {
namespace {

constexpr int kCaptionIndent = 8; // pixels from the frame's left edge to the caption's gap
constexpr int kCaptionPadding = 2;

} // namespace

FrameWidget::FrameWidget(const ControlRow& row, const QFont& font, QWidget* parent)
    : ClickableWidget(parent),
      caption_(toQString(row.caption)),
      back_(row.back),
      fore_(row.fore) {
  setFont(font);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

QRect FrameWidget::captionGap() const {
  if (captionWidth_ < 0) captionWidth_ = fontMetrics().horizontalAdvance(caption_);
  return {kCaptionIndent, 0, captionWidth_ + 2 * kCaptionPadding, fontMetrics().height()};
}

void FrameWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) captionWidth_ = -1;
  ClickableWidget::changeEvent(event);
}

void FrameWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QColor back = toQColor(back_, palette(), QPalette::Window);
  painter.fillRect(rect(), back);

  // The etched border: a dark line with a light one just inside it, as the 3-D look draws it. A
  // repaint within the border (a control inside the frame) leaves it alone.
  const int borderTop = caption_.isEmpty() ? 0 : fontMetrics().height() / 2;
  const QRect outer(0, borderTop, width() - 1, height() - borderTop - 1);
  if (!outer.adjusted(2, 2, -2, -2).contains(event->region().boundingRect())) {
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(throughEdgePixels(outer));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(throughEdgePixels(outer.translated(1, 1)));
  }

  // Controls inside the frame repaint it beneath them; the caption is laid out only when it shows.
  if (caption_.isEmpty()) return;
  const QRect gap = captionGap();
  if (!event->region().intersects(gap)) return;
  painter.fillRect(gap, back);
  painter.setPen(toQColor(fore_, palette(), QPalette::WindowText));
  painter.drawText(gap, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

} // namespace forms
