#include "runtime/qt/label_widget.h"

#include "runtime/core/caption_wrap_rule.h"
#include "runtime/qt/geometry.h"
#include "runtime/qt/qt_caption_wrap.h"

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
  // Promises the toolkit that paintEvent() covers every pixel, which its first fill does.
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
    // (a label without a name of its own is named by its caption, a readout by both)
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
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
  const int count = static_cast<int>(lines_.size());
  // Two lines of 15 pixels just fit an area 30 high and keep a lift of 0; in one 29 high the
  // glyphs are measured.
  if (count == 0 || count * metrics.height() <= area.height()) return; // the ink need not be measured
  lift_ = captionLift(count, metrics.height(), metrics.ascent(), area.height(), metrics.tightBoundingRect(lines_.first()).top(),
                      metrics.tightBoundingRect(lines_.last()).bottom());
}

QList<int> LabelWidget::lineStarts() const {
  QList<int> starts;
  int start = 0;
  for (const QString& line : lines()) {
    starts << start;
    // The 1 counts the character at the break: lines of 5 and 3 characters start at offsets 0 and
    // 6.
    start += static_cast<int>(line.size()) + 1;
  }
  return starts;
}

QRect LabelWidget::lineRect(int line) const {
  lines(); // breaks the caption, which sets the lift, when it is not broken yet
  const QRect area = textArea();
  const int lineHeight = fontMetrics().height();
  return QRect(area.left(), area.top() - lift_ + line * lineHeight, area.width(), lineHeight);
}

QRect LabelWidget::characterRect(int offset) const {
  const QList<int> starts = lineStarts();
  // The offset just past the last character is allowed and gives a rectangle of no width, where a
  // caret would stand.
  if (offset < 0 || offset > caption_.size() || starts.isEmpty()) return {};
  // Finds the last line that starts at or before the offset. With starts 0 and 6, offset 6 is
  // column 0 of the second line; offset 5 is the break, which belongs to the end of the first line
  // and has no width.
  const auto line = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
  const QString& text = lines().at(line);
  const int column = std::min(offset - starts.at(line), static_cast<int>(text.size()));
  const QFontMetrics metrics = fontMetrics();
  const QRect drawn = lineRect(line);
  const int indent = centred_ ? (drawn.width() - metrics.horizontalAdvance(text)) / 2 : 0;
  const int x = drawn.left() + indent + metrics.horizontalAdvance(text.left(column));
  const int width = column < text.size() ? metrics.horizontalAdvance(text.mid(column, 1)) : 0;
  return QRect(x, drawn.top(), width, drawn.height());
}

// Returns -1 for a point on no character, such as the margin of a centred line.
int LabelWidget::offsetAt(const QPoint& point) const {
  const QStringList& drawn = lines();
  for (int line = 0; line < drawn.size(); ++line) {
    if (point.y() < lineRect(line).top() || point.y() > lineRect(line).bottom()) continue;
    const int start = lineStarts().at(line);
    for (int column = 0; column < drawn.at(line).size(); ++column)
      if (characterRect(start + column).contains(point)) return start + column;
  }
  return -1;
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
  // A lifted first line can begin above the text area; the clip keeps its ink off the border.
  painter.setClipRect(area);
  const QStringList& wrapped = lines(); // also sets the lift
  const int flags = Qt::TextSingleLine | Qt::AlignTop | (centred_ ? Qt::AlignHCenter : Qt::AlignLeft);
  for (int line = 0; line < wrapped.size(); ++line) {
    const QRect drawn = lineRect(line);
    // Lines run downwards, so once one starts at the last pixel row or below it, the rest are out
    // of sight too.
    if (drawn.top() >= area.bottom()) break;
    painter.drawText(drawn, flags, wrapped.at(line));
  }
}

} // namespace forms
