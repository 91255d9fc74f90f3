#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace forms {

// Breaks a label's caption into the lines it shows within `width` pixels. A line breaks at the last
// blank that still fits on it; that one blank is dropped and the blanks after it indent the next
// line, so runs of blanks place words as the caption's author spaced them. A word wider than the
// label stands alone on its line.
QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics);

} // namespace forms
