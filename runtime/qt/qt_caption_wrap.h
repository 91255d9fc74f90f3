#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace forms {

// Breaks a label's caption into the lines it shows within `width` pixels, in the label's font, by
// the core's rule (runtime/core/caption_wrap_rule.h).
QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics);

} // namespace forms
