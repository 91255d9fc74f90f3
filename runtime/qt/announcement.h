#pragma once

// What a screen reader is told unasked, as a notification of the window that it reads out as it
// appears (the core's Announcements say when and what).

#include <QString>

class QWidget;

namespace forms {

void announce(QWidget* window, const QString& text);

} // namespace forms
