#include "label_widget.h"

#include "caption_wrap.h"
#include "geometry.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace forms {

LabelWidget::LabelWidget(const ControlRow& row, const QFont& font, QWidget* parent)
    : ClickableWidget(parent),
      caption_(toQString(row.caption)),
      back_(row.back),
      fore_(row.fore),
      centred_((row.settings & kCentred) != 0),
      bordered_((row.settings & kSingleBorder) != 0) {
  setFont(font);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void LabelWidget::setCaption(const QString& caption) {
  if (caption == caption_) return;
  const QString before = std::exchange(caption_, caption);
  wrapped_ = false;
  update();
  if (QAccessible::isActive()) { // a screen reader hears the readout change
    QAccessibleTextUpdateEvent changed(this, 0, before, caption_);
    QAccessible::updateAccessibility(&changed);
    if (accessibleName().isEmpty()) {
      QAccessibleEvent renamed(this, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&renamed);
    }
  }
}

QRect LabelWidget::textArea() const { return bordered_ ? rect().adjusted(1, 1, -1, -1) : rect(); }

const QStringList& LabelWidget::lines() const {
  if (!wrapped_) rewrap();
  return lines_;
}

void LabelWidget::rewrap() const {
  wrapped_ = true;
  const QFontMetrics metrics = fontMetrics();
  const QRect area = textArea();
  lines_ = wrapCaption(caption_, area.width(), metrics);
  // A font taller than the label's own would cut the descenders of its last line at the lower edge:
  // the lines move up by what the glyphs overhang, as far as the blank above the first line allows.
  lift_ = 0;
  if (lines_.isEmpty() || static_cast<int>(lines_.size()) * metrics.height() <= area.height()) return;
  const int lastBaseline = area.top() + static_cast<int>(lines_.size() - 1) * metrics.height() + metrics.ascent();
  const int overhang = lastBaseline + metrics.tightBoundingRect(lines_.last()).bottom() - area.bottom();
  const int blankAbove = metrics.ascent() + metrics.tightBoundingRect(lines_.first()).top();
  if (overhang > 0 && blankAbove > 0) lift_ = std::min(overhang, blankAbove);
}

void LabelWidget::resizeEvent(QResizeEvent*) { wrapped_ = false; }

void LabelWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) wrapped_ = false;
  ClickableWidget::changeEvent(event);
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), toQColor(back_, palette(), QPalette::Window));
  painter.setPen(toQColor(fore_, palette(), QPalette::WindowText));
  if (bordered_) painter.drawRect(throughEdgePixels(rect()));
  const QRect area = textArea();
  painter.setClipRect(area);
  const int lineHeight = fontMetrics().height();
  const QStringList& wrapped = lines(); // also sets the lift
  int y = area.top() - lift_;
  for (const QString& line : wrapped) {
    if (y >= area.bottom()) break;
    const int flags = Qt::TextSingleLine | Qt::AlignTop | (centred_ ? Qt::AlignHCenter : Qt::AlignLeft);
    painter.drawText(QRect(area.left(), y, area.width(), lineHeight), flags, line);
    y += lineHeight;
  }
}

} // namespace forms
