#include "runtime/qt/qt_caption_wrap.h"

#include "runtime/core/caption_wrap_rule.h"

namespace forms {

QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics) {
  const std::u16string_view text(reinterpret_cast<const char16_t*>(caption.utf16()), static_cast<std::size_t>(caption.size()));
  const auto advance = [&](std::size_t start, std::size_t end) {
    return metrics.horizontalAdvance(caption.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(end - start)));
  };
  QStringList lines;
  for (const LineRange& line : wrapCaption(text, width, advance))
    lines << caption.mid(static_cast<qsizetype>(line.start), static_cast<qsizetype>(line.end - line.start));
  return lines;
}

} // namespace forms
