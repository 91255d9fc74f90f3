#include "label_widget.h"

#include "caption_wrap.h"
#include "runtime/core/caption_wrap.h"
#include "geometry.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace forms {

LabelWidget::LabelWidget(const ControlRow& row, const QFont& font, QWidget* parent)
    : ClickableWidget(parent),
      caption_(toQString(row.caption)),
      back_(row.back == kDefaultColour ? palette().color(QPalette::Window) : toQColor(row.back)),
      fore_(row.fore == kDefaultColour ? palette().color(QPalette::WindowText) : toQColor(row.fore)),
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
  const int count = static_cast<int>(lines_.size());
  if (count == 0 || count * metrics.height() <= area.height()) return; // the ink need not be measured
  lift_ = captionLift(count, metrics.height(), metrics.ascent(), area.height(), metrics.tightBoundingRect(lines_.first()).top(),
                      metrics.tightBoundingRect(lines_.last()).bottom());
}

void LabelWidget::resizeEvent(QResizeEvent*) { wrapped_ = false; }

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), back_);
  if (bordered_) {
    painter.setPen(fore_);
    painter.drawRect(throughEdgePixels(rect()));
  }
  painter.setPen(fore_);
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
