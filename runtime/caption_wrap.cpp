/*
 * Breaks a caption into lines greedily by measured pixel width, taking the rest whole once it fits
 * and otherwise cutting at a blank; an empty caption gives no lines.
 */
#include "caption_wrap.h"

namespace forms {

QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics) {
  QStringList lines;
  const qsizetype length = caption.size();
  qsizetype start = 0;
  while (start < length) {
    const QStringView rest = QStringView(caption).mid(start);
    if (metrics.horizontalAdvance(rest.toString()) <= width) {
      lines << rest.toString();
      break;
    }
    qsizetype breakAt = -1;
    for (qsizetype i = start; i < length; ++i) {
      if (caption[i] != QLatin1Char(' ')) continue;
      if (metrics.horizontalAdvance(caption.mid(start, i - start)) > width) break;
      breakAt = i;
    }
    if (breakAt < 0) { // no blank fits: the word overflows up to its end
      breakAt = caption.indexOf(QLatin1Char(' '), start);
      if (breakAt < 0) {
        lines << rest.toString();
        break;
      }
    }
    lines << caption.mid(start, breakAt - start);
    // Only the blank at the cut is skipped: "ab  cd" cut at 2 continues from 3 as " cd".
    start = breakAt + 1;
  }
  return lines;
}

} // namespace forms
