#include "caption_wrap.h"

#include <vector>

namespace forms {

QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics) {
  QStringList lines;
  const qsizetype length = caption.size();
  std::vector<qsizetype> blanks;
  for (qsizetype i = 0; i < length; ++i)
    if (caption[i] == QLatin1Char(' ')) blanks.push_back(i);

  qsizetype start = 0;
  auto firstBlank = blanks.begin(); // the first blank at or after start
  while (start < length) {
    const QStringView rest = QStringView(caption).mid(start);
    if (metrics.horizontalAdvance(rest.toString()) <= width) {
      lines << rest.toString();
      break;
    }
    // The last blank up to which the line still fits. A longer line is never narrower, so a binary
    // search finds it: shaping text is what wrapping costs, and long runs of blanks are common here.
    auto fits = firstBlank, tooWide = blanks.end();
    while (fits != tooWide) {
      const auto middle = fits + (tooWide - fits) / 2;
      if (metrics.horizontalAdvance(caption.mid(start, *middle - start)) <= width) {
        fits = middle + 1;
      } else {
        tooWide = middle;
      }
    }
    if (fits == firstBlank) { // no blank fits: the word overflows up to its end
      if (firstBlank == blanks.end()) {
        lines << rest.toString();
        break;
      }
      ++fits;
    }
    const qsizetype breakAt = *(fits - 1);
    lines << caption.mid(start, breakAt - start);
    start = breakAt + 1;
    firstBlank = fits;
  }
  return lines;
}

} // namespace forms
